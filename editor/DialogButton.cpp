/*
 * Draws a push button from a strip of four stacked images and reports presses to its listener. The
 * mouse handlers keep the pressed and hovered flags, which choose the image; presses and releases
 * go through push, which sends the maximum or minimum value inside its own edit.
 */
#include "editor/DialogButton.h"

#include "platform/gui/CBitmap.h"

namespace orvik {

using namespace vstgui;

DialogButton::DialogButton(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* strip,
                           const CPoint& offset)
    : CControl(size, listener, tag, -1, strip) {
    setBackOffset(offset);
}

int32_t DialogButton::imageIndex() const {
    // Disabled wins over pressed, and pressed over hovered.
    return !getMouseEnabled() ? 2 : pressed ? 1 : hovered ? 3 : 0;
}

void DialogButton::draw(CDrawContext* context) {
    // For a hovered button 24 high, the image starts 3 * 24 = 72 below the strip offset.
    if (CBitmap* strip = getBackground())
        strip->draw(context, getViewSize(),
                    CPoint(getBackOffset().x, getBackOffset().y + imageIndex() * getViewSize().getHeight()));
    setDirty(false);
}

void DialogButton::setMouseEnabled(bool state) {
    if (state == getMouseEnabled())
        return;
    if (!state) {
        pressed = false;
        hovered = false;
    }
    CControl::setMouseEnabled(state);
    invalid();
}

void DialogButton::push(bool down) {
    // Set before the listener runs, because the listener may disable the button, and the flag that
    // setMouseEnabled then clears must stay cleared.
    pressed = down;
    beginEdit();
    setValue(down ? getMax() : getMin());
    valueChanged();
    endEdit();
    invalid();
}

CMouseEventResult DialogButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton() || !getMouseEnabled())
        return kMouseEventNotHandled;
    push(true);
    return kMouseEventHandled;
}

CMouseEventResult DialogButton::onMouseUp(CPoint&, const CButtonState&) {
    // The press may have closed the dialog and disabled the button meanwhile.
    if (pressed)
        push(false);
    return kMouseEventHandled;
}

CMouseEventResult DialogButton::onMouseCancel() {
    // A cancelled press still sends the minimum, so the value does not stay at the maximum.
    if (pressed)
        push(false);
    return kMouseEventHandled;
}

CMouseEventResult DialogButton::onMouseEntered(CPoint&, const CButtonState&) {
    hovered = true;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult DialogButton::onMouseExited(CPoint&, const CButtonState&) {
    hovered = false;
    invalid();
    return kMouseEventHandled;
}

} // namespace orvik
