/*
 * Keeps the label's text as sanitized UTF-8, whether it comes from the constructor or setText(),
 * and sets the view's width from the measured text.
 */
#include "platform/gui/text/CTextLabel.h"

#include <openssl/crypto.h>

#include "platform/gui/text/Utf8.h"

#include <cmath>

namespace vstgui {

CTextLabel::CTextLabel(const CRect& size, UTF8StringPtr text, CBitmap* background, int32_t style)
    : CParamDisplay(size, background, style), text_(text ? utf8::sanitize(text) : std::string()) {}

void CTextLabel::setText(const std::string& text) {
    std::string clean = utf8::sanitize(text);
    if (clean == text_)
        return;
    text_ = std::move(clean);
    setDirty();
}

void CTextLabel::wipeText() {
    // Must run before clear(), which sets the size to 0; unlike a plain memset, OPENSSL_cleanse is
    // not optimised away.
    if (!text_.empty())
        OPENSSL_cleanse(text_.data(), text_.size());
    text_.clear();
    setDirty();
}

bool CTextLabel::sizeToFit() {
    if (text_.empty())
        return false;
    // Rounded up so no fraction is cut: 40.3 with an inset of 2 gives 45.
    const CCoord width = std::ceil(text::stringWidth(getFont(), text_) + getTextInset().x * 2);
    CRect r = getViewSize();
    r.setWidth(width);
    setViewSize(r);
    setMouseableArea(r);
    return true;
}

} // namespace vstgui
