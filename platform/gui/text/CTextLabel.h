#pragma once

#include "platform/gui/text/CParamDisplay.h"

#include <string>

namespace vstgui {

// A display of a fixed text (UTF-8) instead of a value: captions, information lines.
// With kMultiLineStyle the text is broken at line feeds and to the label's width.
class CTextLabel : public CParamDisplay {
public:
    explicit CTextLabel(const CRect& size, UTF8StringPtr text = nullptr, CBitmap* background = nullptr,
                        int32_t style = 0);
    CView* newCopy() const override { return new CTextLabel(*this); }

    // Malformed UTF-8 is shown with replacement characters.
    virtual void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    // Overwrites the text's bytes in memory, then empties it: for a label or field that
    // showed a secret.
    virtual void wipeText();

    std::string getDisplayText() const override { return text_; }
    // Widens (or narrows) the label to its single-line text plus the inset; false when empty.
    bool sizeToFit() override;

protected:
    CTextLabel(const CTextLabel& other) = default;

private:
    std::string text_;
};

} // namespace vstgui
