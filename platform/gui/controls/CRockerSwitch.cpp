/*
 * Turns a press, a wheel movement or an arrow key into a momentary +1 or -1 that falls back to 0.
 * Each gesture opens an edit, reports its step through rock() and finishes in release(). The two
 * held flags keep mouse, wheel and keys from overlapping, so edits do not nest.
 */
#include "platform/gui/controls/CRockerSwitch.h"

#include <algorithm>
#include <cmath>

namespace vstgui {

CRockerSwitch::CRockerSwitch(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
                             CBitmap* background, CCoord heightOfOneImage, const CPoint& offset, int32_t style)
    : CControl(size, listener, tag, parameterIndex, background), IMultiBitmapControl(3, heightOfOneImage),
      style_(style) {
    setBackOffset(offset);
    // The rest of the class works with the plain values -1, 0 and 1, so the range is set to match,
    // with rest in the middle.
    setMin(-1.f);
    setMax(1.f);
    setValue(0.f);
    setDefaultValue(0.f);
    if (heightOfOneImage <= 0)
        autoComputeHeightOfOneImage(background);
}

void CRockerSwitch::draw(CDrawContext* context) {
    // +1 shows image 0, rest image 1, -1 image 2.
    const int32_t frame = std::clamp(int32_t(std::lround(1.f - getValue())), 0, 2);
    drawFrame(context, *this, frame);
    setDirty(false);
}

// Reports even an unchanged value, which lets a repeating key step the listener again.
void CRockerSwitch::rock(float value) {
    setValue(value);
    valueChanged();
    invalid();
}

void CRockerSwitch::release() {
    // The return to 0 is reported before the edit closes, so it belongs to the same gesture.
    rock(0.f);
    endEdit();
}

CMouseEventResult CRockerSwitch::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton() || keyHeld_)
        return kMouseEventNotHandled;
    const CRect& r = getViewSize();
    // y grows downwards, so the upper half has the smaller y. With left 10 and width 40, x = 30
    // gives +1 and x = 29 gives -1.
    const bool plus = (style_ & kVertical) ? where.y < r.top + r.getHeight() / 2 : where.x >= r.left + r.getWidth() / 2;
    mouseHeld_ = true;
    beginEdit();
    rock(plus ? 1.f : -1.f);
    return kMouseEventHandled;
}

// The half chosen by the press stays until the release, so one press is one step.
CMouseEventResult CRockerSwitch::onMouseMoved(CPoint&, const CButtonState&) {
    return mouseHeld_ ? kMouseEventHandled : kMouseEventNotHandled;
}

CMouseEventResult CRockerSwitch::onMouseUp(CPoint&, const CButtonState&) {
    if (!mouseHeld_)
        return kMouseEventNotHandled;
    mouseHeld_ = false;
    release();
    return kMouseEventHandled;
}

CMouseEventResult CRockerSwitch::onMouseCancel() {
    if (!mouseHeld_)
        return kMouseEventNotImplemented;
    mouseHeld_ = false;
    release();
    return kMouseEventHandled;
}

bool CRockerSwitch::onWheel(const CPoint&, const CMouseWheelAxis& axis, const float& distance, const CButtonState&) {
    // Refused during a hold, because the release() below would end that hold's step and edit
    // early.
    if (axis != kMouseWheelAxisY || distance == 0.f || mouseHeld_ || keyHeld_)
        return false;
    beginEdit();
    // Only the sign counts: a distance of 3 rocks once, just as 1 does.
    rock(distance > 0 ? 1.f : -1.f);
    release();
    return true;
}

int32_t CRockerSwitch::onKeyDown(VstKeyCode& key) {
    if (key.modifier != 0 || mouseHeld_)
        return -1;
    float value = 0.f;
    switch (key.virt) {
    case VKEY_RIGHT:
    case VKEY_UP: value = 1.f; break;
    case VKEY_LEFT:
    case VKEY_DOWN: value = -1.f; break;
    default: return -1;
    }
    // A held key repeats the step, as holding a hardware rocker does.
    if (!keyHeld_) {
        keyHeld_ = true;
        beginEdit();
    }
    // Outside the test above, so repeats are reported and the opposite arrow can reverse the step
    // within the same edit.
    rock(value);
    return 1;
}

int32_t CRockerSwitch::onKeyUp(VstKeyCode& key) {
    if (!keyHeld_)
        return -1;
    // Modifiers are ignored here, unlike in onKeyDown(), so an arrow let go with Shift down still
    // ends the hold.
    switch (key.virt) {
    case VKEY_RIGHT:
    case VKEY_UP:
    case VKEY_LEFT:
    case VKEY_DOWN: break;
    default: return -1;
    }
    keyHeld_ = false;
    release();
    return 1;
}

} // namespace vstgui
