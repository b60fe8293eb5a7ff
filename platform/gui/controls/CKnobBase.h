#pragma once

#include "platform/gui/CControl.h"
#include "platform/gui/controls/ControlStyles.h"

namespace vstgui {

// A knob: turned by dragging, in the way the editor interface's knob mode says (read at
// each press):
// - kLinearMode: up and right raise the value, down and left lower it; 200 pixels of
//   travel cover the whole range;
// - kCircularMode: the value follows the pointer's angle around the knob's centre along
//   an arc from the lower left (minimum) clockwise to the lower right (maximum); the
//   press already sets it;
// - kRelativCircularMode: as circular, but the value moves by the angle turned from the
//   press, without jumping to the pointer.
// Holding the fine-adjust modifier (Shift) makes any drag linear and the zoom factor
// times slower; Ctrl with the left button restores the default value. The wheel and the
// arrow keys step by the wheel increment (divided by the zoom factor with Shift).
class CKnobBase : public CControl {
public:
    static constexpr float kDefaultZoomFactor = 1.5f;
    static constexpr CCoord kLinearRange = 200;

    CKnobBase(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
              CBitmap* background = nullptr);

    // How many times slower the knob turns with the fine-adjust modifier held.
    void setZoomFactor(float factor) { zoomFactor_ = factor >= 1.f ? factor : 1.f; }
    float getZoomFactor() const { return zoomFactor_; }
    // The arc of the circular modes, in radians, counterclockwise from the right (the
    // minimum's direction), and its extent, turned clockwise.
    void setStartAngle(float radians) { startAngle_ = radians; }
    float getStartAngle() const { return startAngle_; }
    void setRangeAngle(float radians) { rangeAngle_ = radians; }
    float getRangeAngle() const { return rangeAngle_; }
    // The normalised value the circular mode gives a point (parent's coordinates), or
    // -1 where the point lies in the gap below the knob, outside the arc.
    float valueFromPoint(const CPoint& where) const;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

private:
    // Starts measuring a drag from here (at the press, and whenever the fine-adjust
    // modifier comes or goes, so the knob never jumps).
    void anchor(const CPoint& where, bool fine);

    float zoomFactor_ = kDefaultZoomFactor;
    float startAngle_;
    float rangeAngle_;
    // The drag in progress.
    bool dragging_ = false;
    bool fineDrag_ = false;
    int32_t dragMode_ = kLinearMode;
    CPoint anchorPoint_;
    float anchorValue_ = 0.f;
    CPoint lastPoint_;
};

} // namespace vstgui
