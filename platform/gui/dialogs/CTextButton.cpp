/*
 * Draws a titled button and turns mouse and key presses into value changes for its listener. The
 * value is the lit state itself: draw and isHighlighted read it, and report sets it before the
 * listener is called. Each press is enclosed in beginEdit and endEdit, with pressed_ recording
 * that a mouse press still owes its endEdit.
 */
#include "platform/gui/dialogs/CTextButton.h"

#include "platform/gui/CDrawContext.h"
#include "platform/gui/text/TextLayout.h"

#include <algorithm>

namespace vstgui {

CTextButton::CTextButton(const CRect& size, IControlListener* listener, int32_t tag, UTF8StringPtr title, Style style)
    : CControl(size, listener, tag, -1), title_(title ? title : ""), style_(style) {}

// Shared by the colour setters; an unchanged colour causes no redraw.
void CTextButton::set(CColor& field, const CColor& color) {
    if (field == color)
        return;
    field = color;
    invalid();
}

void CTextButton::setTitle(const std::string& title) {
    if (title == title_)
        return;
    title_ = title;
    invalid();
}

void CTextButton::setFont(CFontRef font) {
    // A null font selects the system font, so draw has a font to measure and draw with.
    font_ = font ? font : kSystemFont;
    invalid();
}

void CTextButton::setTextAlignment(CHoriTxtAlign align) {
    align_ = align;
    invalid();
}

void CTextButton::setFrameWidth(CCoord width) {
    frameWidth_ = std::max<CCoord>(0, width);
    invalid();
}

void CTextButton::setRoundRadius(CCoord radius) {
    roundRadius_ = std::max<CCoord>(0, radius);
    invalid();
}

void CTextButton::setTitleRightInset(CCoord inset) {
    titleRightInset_ = std::max<CCoord>(0, inset);
    invalid();
}

void CTextButton::draw(CDrawContext* context) {
    const bool lit = isHighlighted();
    CRect r = getViewSize();
    context->setDrawMode(CDrawMode(kAntiAliasing | kNonIntegralMode));
    context->setLineWidth(frameWidth_);
    context->setFillColor(lit ? backColorHighlighted_ : backColor_);
    context->setFrameColor(lit ? frameColorHighlighted_ : frameColor_);
    text::drawRoundRect(context, r, roundRadius_, frameWidth_ > 0 ? kDrawFilledAndStroked : kDrawFilled);
    if (!title_.empty()) {
        // Keeps the title off the frame and the rounded corners. With frame width 1 and radius 6
        // the inset is max(1, 3) + 2, so 5 on either side. The next line stops the right inset
        // from making the width negative.
        r.inset(std::max<CCoord>(frameWidth_, roundRadius_ / 2) + 2, 0);
        r.right = std::max(r.left, r.right - titleRightInset_);
        context->setFont(font_);
        context->setFontColor(lit ? textColorHighlighted_ : textColor_);
        context->drawString(text::truncate(font_, title_, r.getWidth(), text::Truncate::kTail), r, align_);
    }
    setDirty(false);
}

void CTextButton::report(float value) {
    setValue(value);
    invalid();
    valueChanged();
}

// The whole click forms one edit. A kick button reports the maximum and then the minimum, so the
// listener is called twice; an on/off button reports its new state once.
void CTextButton::activate() {
    beginEdit();
    if (style_ == kOnOffStyle) {
        report(isHighlighted() ? getMin() : getMax());
    } else {
        report(getMax());
        report(getMin());
    }
    endEdit();
}

CMouseEventResult CTextButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // Opens an edit that ends in onMouseUp or onMouseCancel. The press is reported at once, so
    // listeners act before the button is released.
    beginEdit();
    pressed_ = true;
    report(style_ == kOnOffStyle ? (isHighlighted() ? getMin() : getMax()) : getMax());
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseUp(CPoint&, const CButtonState&) {
    if (!pressed_)
        return kMouseEventNotHandled;
    pressed_ = false;
    if (style_ == kKickStyle)
        report(getMin());
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseCancel() {
    // Unlike a release, a cancelled kick press returns to the minimum without telling the
    // listener. An on/off button keeps the state that the press gave it.
    if (pressed_) {
        pressed_ = false;
        if (style_ == kKickStyle) {
            setValue(getMin());
            invalid();
        }
        endEdit();
    }
    return kMouseEventHandled;
}

int32_t CTextButton::onKeyDown(VstKeyCode& keyCode) {
    // With a modifier held the key is left unhandled, so others can use the combination.
    if (keyCode.modifier == 0 && (keyCode.virt == VKEY_SPACE || keyCode.virt == VKEY_RETURN)) {
        activate();
        return 1;
    }
    return -1;
}

} // namespace vstgui
