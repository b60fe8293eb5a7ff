/*
 * Turns pointer, wheel and arrow-key input into a normalised value and draws the handle where that
 * value puts it. handlePosition and valueAtPosition are inverse mappings between the value and the
 * handle's leading edge. A press opens an edit and records an anchor; each move is computed from
 * that anchor rather than from the previous move, and release or cancel closes the edit. While
 * dragging_ is set, the wheel and the keys are refused.
 */
#include "platform/gui/controls/CSlider.h"

#include "platform/gui/CBitmap.h"
#include "platform/gui/controls/ControlSteps.h"

namespace vstgui {

CSlider::CSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
                 CBitmap* background, CBitmap* handle, CCoord minPos, CCoord maxPos, int32_t style,
                 const CPoint& offset)
    : CControl(size, listener, tag, parameterIndex, background), handle_(handle), minPos_(minPos), maxPos_(maxPos),
      style_(style) {
    setBackOffset(offset);
}

CCoord CSlider::handleLength() const {
    if (!handle_ || !handle_->isLoaded())
        return 0;
    return isHorizontal() ? handle_->getWidth() : handle_->getHeight();
}

CCoord CSlider::handlePosition() const {
    // Coordinates grow rightwards and downwards, so a vertical slider has its minimum at maxPos_
    // unless kTop is set. With minPos_ 10, maxPos_ 110 and value 0.25 the edge is at 35, or at 85
    // when the minimum is at the end.
    const bool minAtEnd = isHorizontal() ? (style_ & kRight) != 0 : (style_ & kTop) == 0;
    const float v = getValueNormalized();
    return minPos_ + (minAtEnd ? 1.f - v : v) * (maxPos_ - minPos_);
}

float CSlider::valueAtPosition(CCoord position) const {
    const CCoord travel = maxPos_ - minPos_;
    // Without travel the division below has no meaning, so the current value stands.
    if (travel <= 0)
        return getValueNormalized();
    const bool minAtEnd = isHorizontal() ? (style_ & kRight) != 0 : (style_ & kTop) == 0;
    const float t = float((position - minPos_) / travel);
    // Not clamped here: a position beyond either end gives a result below 0 or above 1.
    return minAtEnd ? 1.f - t : t;
}

CRect CSlider::getHandleRect() const {
    const CRect& r = getViewSize();
    CCoord w = 0, h = 0;
    if (handle_ && handle_->isLoaded()) {
        w = handle_->getWidth();
        h = handle_->getHeight();
    }
    // Only the offset across the travel is added to the view's edge; pos is already in the
    // parent's coordinates.
    const CCoord pos = handlePosition();
    return isHorizontal() ? CRect(pos, r.top + offsetHandle_.y, pos + w, r.top + offsetHandle_.y + h)
                          : CRect(r.left + offsetHandle_.x, pos, r.left + offsetHandle_.x + w, pos + h);
}

void CSlider::draw(CDrawContext* context) {
    if (CBitmap* background = getBackground())
        background->draw(context, getViewSize(), getBackOffset());
    if (handle_)
        handle_->draw(context, getHandleRect());
    setDirty(false);
}

// Reads the handle's place from the current value, so the value must be final before this is
// called.
void CSlider::anchor(const CPoint& where, bool fine) {
    fineDrag_ = fine;
    anchorPointer_ = along(where);
    anchorPosition_ = handlePosition();
}

CMouseEventResult CSlider::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // Comes before dragging_ is set, so restoring the default starts no drag.
    if (checkDefaultValue(buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    if (maxPos_ <= minPos_)
        return kMouseEventNotHandled;
    const bool onHandle = getHandleRect().pointInside(where);
    if (mode_ == kTouchMode && !onHandle)
        return kMouseEventNotHandled;
    dragging_ = true;
    beginEdit();
    const bool fine = (buttons & kFineAdjustModifier) != 0;
    // Half the handle's length is taken off to centre it: a 20 long handle clicked at 60 gets its
    // leading edge at 50. With the fine modifier held the handle stays put, as a jump would defeat
    // the fine adjustment.
    if (mode_ == kFreeClickMode && !onHandle && !fine)
        moveControlTo(*this, valueAtPosition(along(where) - handleLength() / 2));
    // Must follow the jump above, or the drag would be measured from the handle's old place.
    anchor(where, fine);
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!dragging_)
        return kMouseEventNotHandled;
    const bool fine = (buttons & kFineAdjustModifier) != 0;
    // Pressing or releasing the modifier in mid-drag starts a new anchor. Otherwise the whole
    // distance so far would be rescaled, and a 50 pixel drag would snap back to 5 at zoom factor
    // 10.
    if (fine != fineDrag_) {
        anchor(where, fine);
        return kMouseEventHandled;
    }
    const CCoord moved = (along(where) - anchorPointer_) / (fineDrag_ ? zoomFactor_ : 1.f);
    moveControlTo(*this, valueAtPosition(anchorPosition_ + moved));
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseUp(CPoint&, const CButtonState&) {
    return endMouseGesture(*this, dragging_, kMouseEventNotHandled);
}

CMouseEventResult CSlider::onMouseCancel() {
    return endMouseGesture(*this, dragging_, kMouseEventNotImplemented);
}

bool CSlider::onWheel(const CPoint&, const CMouseWheelAxis& axis, const float& distance,
                      const CButtonState& buttons) {
    // A step during a drag would call endEdit while the drag's own edit is still open.
    if (axis != kMouseWheelAxisY || distance == 0.f || dragging_)
        return false;
    // setZoomFactor keeps the divisor at 1 or more.
    stepControl(*this, distance * getWheelInc() / ((buttons & kFineAdjustModifier) ? zoomFactor_ : 1.f));
    return true;
}

int32_t CSlider::onKeyDown(VstKeyCode& key) {
    const int32_t direction = arrowKeyDirection(key);
    if (direction == 0 || dragging_)
        return -1;
    stepControl(*this, float(direction) * getWheelInc() / ((key.modifier & MODIFIER_SHIFT) ? zoomFactor_ : 1.f));
    return 1;
}

} // namespace vstgui
