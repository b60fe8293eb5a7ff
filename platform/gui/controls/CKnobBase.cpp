#include "platform/gui/controls/CKnobBase.h"

#include "platform/gui/CFrame.h"
#include "platform/gui/controls/ControlSteps.h"

#include <cmath>
#include <numbers>

namespace vstgui {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// An angle brought into [0, 2 pi).
double wrapPositive(double a) {
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

// An angle difference brought into (-pi, pi].
double wrapSigned(double a) {
    a = wrapPositive(a);
    return a > std::numbers::pi ? a - kTwoPi : a;
}

// Closer to the centre than this, the pointer's angle says nothing.
constexpr CCoord kDeadRadius = 2;

// The pointer's angle around a centre, counterclockwise from the right (y grows down).
double angleAround(const CPoint& centre, const CPoint& where) {
    return std::atan2(centre.y - where.y, where.x - centre.x);
}

} // namespace

CKnobBase::CKnobBase(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
                     CBitmap* background)
    : CControl(size, listener, tag, parameterIndex, background), startAngle_(float(1.25 * std::numbers::pi)),
      rangeAngle_(float(1.5 * std::numbers::pi)) {}

float CKnobBase::valueFromPoint(const CPoint& where) const {
    const double turned = wrapPositive(startAngle_ - angleAround(getViewSize().getCenter(), where));
    if (rangeAngle_ <= 0 || turned > rangeAngle_)
        return -1.f;
    return float(turned / rangeAngle_);
}

void CKnobBase::anchor(const CPoint& where, bool fine) {
    fineDrag_ = fine;
    anchorPoint_ = where;
    lastPoint_ = where;
    anchorValue_ = getValueNormalized();
}

CMouseEventResult CKnobBase::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    if (checkDefaultValue(buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    CFrame* frame = getFrame();
    dragMode_ = frame ? frame->getKnobMode() : kCircularMode;
    dragging_ = true;
    beginEdit();
    anchor(where, (buttons & kFineAdjustModifier) != 0);
    if (!fineDrag_ && dragMode_ == kCircularMode) {
        float v = valueFromPoint(where);
        if (v < 0) { // in the gap: the end the pointer is nearer to
            const double turned = wrapPositive(startAngle_ - angleAround(getViewSize().getCenter(), where));
            const double beyondMax = turned - rangeAngle_;
            v = beyondMax < (kTwoPi - rangeAngle_) / 2 ? 1.f : 0.f;
        }
        moveControlTo(*this, v);
    }
    return kMouseEventHandled;
}

CMouseEventResult CKnobBase::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!dragging_)
        return kMouseEventNotHandled;
    const bool fine = (buttons & kFineAdjustModifier) != 0;
    if (fine != fineDrag_) {
        // After a fine adjustment the absolute circular mode would jump back to the
        // pointer's angle; it goes on relatively instead.
        if (!fine && dragMode_ == kCircularMode)
            dragMode_ = kRelativCircularMode;
        anchor(where, fine);
        return kMouseEventHandled;
    }
    const float current = getValueNormalized();
    if (fineDrag_ || dragMode_ == kLinearMode) {
        const CCoord diff = (anchorPoint_.y - where.y) + (where.x - anchorPoint_.x);
        const float v = anchorValue_ + float(diff / (kLinearRange * (fineDrag_ ? zoomFactor_ : 1.f)));
        moveControlTo(*this, v);
        // Past an end the drag starts over from it, so turning back acts at once.
        if (v < 0.f || v > 1.f)
            anchor(where, fineDrag_);
        return kMouseEventHandled;
    }
    const CPoint c = getViewSize().getCenter();
    if (std::hypot(where.x - c.x, where.y - c.y) < kDeadRadius)
        return kMouseEventHandled;
    if (dragMode_ == kRelativCircularMode) {
        // Turning clockwise (a falling angle) raises the value.
        const double turned = wrapSigned(angleAround(c, lastPoint_) - angleAround(c, where));
        lastPoint_ = where;
        moveControlTo(*this, current + float(turned / rangeAngle_));
        return kMouseEventHandled;
    }
    float v = valueFromPoint(where);
    // The gap below the knob, or a leap across it, keeps the end the value was near.
    if (v < 0 || std::fabs(v - current) > 0.5f)
        v = current >= 0.5f ? 1.f : 0.f;
    moveControlTo(*this, v);
    return kMouseEventHandled;
}

CMouseEventResult CKnobBase::onMouseUp(CPoint&, const CButtonState&) {
    return endMouseGesture(*this, dragging_, kMouseEventNotHandled);
}

CMouseEventResult CKnobBase::onMouseCancel() {
    return endMouseGesture(*this, dragging_, kMouseEventNotImplemented);
}

bool CKnobBase::onWheel(const CPoint&, const CMouseWheelAxis& axis, const float& distance,
                        const CButtonState& buttons) {
    if (axis != kMouseWheelAxisY || distance == 0.f)
        return false;
    const float step = getWheelInc() / ((buttons & kFineAdjustModifier) ? zoomFactor_ : 1.f);
    stepControl(*this, distance * step);
    return true;
}

int32_t CKnobBase::onKeyDown(VstKeyCode& key) {
    const int32_t direction = arrowKeyDirection(key);
    if (direction == 0)
        return -1;
    stepControl(*this, float(direction) * getWheelInc() / ((key.modifier & MODIFIER_SHIFT) ? zoomFactor_ : 1.f));
    return 1;
}

} // namespace vstgui
