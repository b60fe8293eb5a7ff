/*
 * Keeps the value at its maximum while the button is held by mouse or key and puts it back to the
 * minimum afterwards. Both ways go through push(), which filters out repeats, and each has its own
 * held flag, so one edit is open at a time and is closed by the input that opened it.
 */
#include "platform/gui/controls/CKickButton.h"

#include "platform/gui/CBitmap.h"
#include "platform/gui/controls/ControlSteps.h"

namespace vstgui {

CKickButton::CKickButton(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
                         CBitmap* background, CCoord heightOfOneImage, const CPoint& offset)
    : CControl(size, listener, tag, parameterIndex, background), IMultiBitmapControl(2, heightOfOneImage) {
    setBackOffset(offset);
    if (heightOfOneImage <= 0)
        autoComputeHeightOfOneImage(background);
}

void CKickButton::draw(CDrawContext* context) {
    drawFrame(context, *this, getValueNormalized() >= 0.5f ? 1 : 0);
    setDirty(false);
}

bool CKickButton::sizeToFit() {
    CBitmap* bitmap = getBackground();
    if (!bitmap || !bitmap->isLoaded())
        return true; // a click area keeps the size it was given
    CRect r = getViewSize();
    r.setWidth(bitmap->getWidth());
    // The height of one image is used, not the bitmap's, which holds the whole stack.
    r.setHeight(heightOfOneImage_);
    setViewSize(r);
    return true;
}

void CKickButton::push(bool down) {
    const float v = down ? getMax() : getMin();
    // onMouseMoved() calls this on every move, so an unchanged state must return before the
    // listener is told.
    if (getValue() == v)
        return;
    setValue(v);
    valueChanged();
    invalid();
}

CMouseEventResult CKickButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton() || keyHeld_)
        return kMouseEventNotHandled;
    mouseHeld_ = true;
    beginEdit();
    push(true);
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseMoved(CPoint& where, const CButtonState&) {
    if (!mouseHeld_)
        return kMouseEventNotHandled;
    // Leaving the button releases it and coming back pushes it again, all within the edit opened
    // by the press.
    push(hitTest(where));
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(CPoint&, const CButtonState&) {
    if (!mouseHeld_)
        return kMouseEventNotHandled;
    mouseHeld_ = false;
    // Does nothing if the pointer was already off the button, but the edit still has to be closed.
    push(false);
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseCancel() {
    if (!mouseHeld_)
        return kMouseEventNotImplemented;
    mouseHeld_ = false;
    push(false);
    endEdit();
    return kMouseEventHandled;
}

int32_t CKickButton::onKeyDown(VstKeyCode& key) {
    if (!isActivationKey(key))
        return -1;
    if (!keyHeld_ && !mouseHeld_) { // a held key repeats without pushing again
        keyHeld_ = true;
        beginEdit();
        push(true);
    }
    return 1;
}

int32_t CKickButton::onKeyUp(VstKeyCode& key) {
    // Modifiers are not tested, so the release is recognised even if one went down while the key
    // was held.
    if (!keyHeld_ || (key.virt != VKEY_RETURN && key.virt != VKEY_ENTER))
        return -1;
    keyHeld_ = false;
    push(false);
    endEdit();
    return 1;
}

} // namespace vstgui
