/*
 * Switches the value between its two ends, at the press or at the release as the style bits say.
 * The press opens the edit in both styles and the release closes it, so the change is reported
 * inside an edit whichever moment is chosen.
 */
#include "platform/gui/controls/COnOffButton.h"

#include "platform/gui/controls/ControlSteps.h"

namespace vstgui {

COnOffButton::COnOffButton(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
                           CBitmap* background, int32_t style, CCoord heightOfOneImage, const CPoint& offset)
    : CControl(size, listener, tag, parameterIndex, background), IMultiBitmapControl(2, heightOfOneImage),
      style_(style) {
    setBackOffset(offset);
    if (heightOfOneImage <= 0)
        autoComputeHeightOfOneImage(background);
}

void COnOffButton::draw(CDrawContext* context) {
    drawFrame(context, *this, isOn() ? 1 : 0);
    setDirty(false);
}

void COnOffButton::toggle() {
    setValue(isOn() ? getMin() : getMax());
    valueChanged();
    invalid();
}

CMouseEventResult COnOffButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    mouseHeld_ = true;
    beginEdit();
    // Only the kPostListenerUpdate bit is tested: a style with neither bit acts at the press, and
    // one with both acts at the release.
    if (!(style_ & kPostListenerUpdate))
        toggle();
    return kMouseEventHandled;
}

CMouseEventResult COnOffButton::onMouseMoved(CPoint&, const CButtonState&) {
    return mouseHeld_ ? kMouseEventHandled : kMouseEventNotHandled;
}

CMouseEventResult COnOffButton::onMouseUp(CPoint& where, const CButtonState&) {
    if (!mouseHeld_)
        return kMouseEventNotHandled;
    mouseHeld_ = false;
    // In the press style the value has already changed, and a second toggle here would undo it.
    if ((style_ & kPostListenerUpdate) && hitTest(where))
        toggle();
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult COnOffButton::onMouseCancel() {
    return endMouseGesture(*this, mouseHeld_, kMouseEventNotImplemented);
}

int32_t COnOffButton::onKeyDown(VstKeyCode& key) {
    // While the mouse holds the button its edit is open, so a key may not start another.
    if (!isActivationKey(key) || mouseHeld_)
        return -1;
    beginEdit();
    toggle();
    endEdit();
    return 1;
}

} // namespace vstgui
