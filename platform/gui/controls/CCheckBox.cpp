/*
 * Draws a two-state box with a title and turns mouse and key input into value changes. A press
 * opens an edit, moves only update the flag that dims the box, and the release makes its own hit
 * test to decide whether toggle() runs before the edit closes. Drawing and sizing both take the
 * box's dimensions from boxSize(), so they agree with or without a bitmap.
 */
#include "platform/gui/controls/CCheckBox.h"

#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/controls/ControlSteps.h"

#include <algorithm>
#include <cmath>

namespace vstgui {

CCheckBox::CCheckBox(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
                     CBitmap* bitmap, std::string title)
    : CControl(size, listener, tag, parameterIndex, bitmap), title_(std::move(title)) {}

void CCheckBox::setTitle(std::string title) {
    title_ = std::move(title);
    invalid();
}

void CCheckBox::setFont(CFontRef font) {
    // A null font falls back to kNormalFont, because draw() and sizeToFit() use font_ without
    // checking it.
    font_ = font ? font : kNormalFont;
    invalid();
}

void CCheckBox::setFontColor(const CColor& color) {
    fontColor_ = color;
    invalid();
}

CPoint CCheckBox::boxSize() const {
    if (CBitmap* bitmap = getBackground(); bitmap && bitmap->isLoaded())
        return {bitmap->getWidth(), bitmap->getHeight() / 2};
    // The drawn box is a square of 80% of the view's height in whole units: a height of 17 gives
    // round(13.6) = 14.
    const CCoord side = std::round(getHeight() * 0.8);
    return {side, side};
}

CRect CCheckBox::getBoxRect() const {
    const CRect& r = getViewSize();
    const CPoint box = boxSize();
    // The floor keeps the box a whole number of units below the view's top: a 14 box in a height
    // of 17 sits floor(1.5) = 1 down.
    const CCoord top = r.top + std::floor((r.getHeight() - box.y) / 2);
    return CRect(r.left, top, r.left + box.x, top + box.y);
}

void CCheckBox::draw(CDrawContext* context) {
    const CRect box = getBoxRect();
    // A press over the box shows as a dimmed box until the release.
    const float alpha = (mouseHeld_ && pressedInside_) ? 0.6f : 1.f;
    if (CBitmap* bitmap = getBackground(); bitmap && bitmap->isLoaded()) {
        bitmap->draw(context, box, CPoint(0, isChecked() ? box.getHeight() : 0), alpha);
    } else {
        context->saveGlobalState();
        // Multiplying keeps an alpha already set on the context in effect; restoring the state
        // afterwards stops the dimming from reaching the title.
        context->setGlobalAlpha(context->getGlobalAlpha() * alpha);
        context->setFrameColor(fontColor_);
        context->setLineWidth(1);
        context->drawRect(box, kDrawStroked);
        if (isChecked()) {
            context->setDrawMode(kAntiAliasing | kNonIntegralMode);
            // The tick thickens with the box: a width of 16 gives 2, while 12 or less stays at
            // 1.5.
            context->setLineWidth(std::max<CCoord>(1.5, box.getWidth() / 8));
            const CCoord w = box.getWidth(), h = box.getHeight();
            context->drawPolyline({{box.left + w * 0.22, box.top + h * 0.52},
                                   {box.left + w * 0.42, box.top + h * 0.74},
                                   {box.left + w * 0.78, box.top + h * 0.28}});
        }
        context->restoreGlobalState();
    }
    if (!title_.empty()) {
        CRect text = getViewSize();
        text.left = box.right + titleGap();
        context->saveGlobalState();
        context->setFont(font_.get());
        context->setFontColor(fontColor_);
        context->drawString(title_, text, kLeftText);
        context->restoreGlobalState();
    }
    setDirty(false);
}

bool CCheckBox::sizeToFit() {
    CRect r = getViewSize();
    // An empty title drops the gap too, and rounding up leaves room for a fractional text width.
    const CCoord titleWidth = title_.empty() ? 0 : titleGap() + std::ceil(font_->getStringWidth(title_));
    r.setWidth(boxSize().x + titleWidth);
    setViewSize(r);
    return true;
}

void CCheckBox::toggle() {
    // A value between the ends counts by isChecked(), so 0.7 of the range goes to the minimum.
    // Callers wrap this in beginEdit() and endEdit().
    setValue(isChecked() ? getMin() : getMax());
    valueChanged();
}

CMouseEventResult CCheckBox::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    mouseHeld_ = true;
    pressedInside_ = true;
    beginEdit();
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CCheckBox::onMouseMoved(CPoint& where, const CButtonState&) {
    if (!mouseHeld_)
        return kMouseEventNotHandled;
    // Redraws only when the pointer crosses the view's edge, not on every move.
    if (hitTest(where) != pressedInside_) {
        pressedInside_ = !pressedInside_;
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CCheckBox::onMouseUp(CPoint& where, const CButtonState&) {
    if (!mouseHeld_)
        return kMouseEventNotHandled;
    mouseHeld_ = false;
    // The release point decides, not pressedInside_, which may be out of date if no move came
    // first. The edit is closed either way, to match the press.
    if (hitTest(where))
        toggle();
    endEdit();
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CCheckBox::onMouseCancel() {
    if (!mouseHeld_)
        return kMouseEventNotImplemented;
    mouseHeld_ = false;
    endEdit();
    invalid();
    return kMouseEventHandled;
}

int32_t CCheckBox::onKeyDown(VstKeyCode& key) {
    // A key during a mouse press is refused, as it would open a second edit inside the first.
    if (!isActivationKey(key) || mouseHeld_)
        return -1;
    beginEdit();
    toggle();
    endEdit();
    invalid();
    return 1;
}

} // namespace vstgui
