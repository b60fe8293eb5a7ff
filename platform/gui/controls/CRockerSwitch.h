#pragma once

#include "platform/gui/CControl.h"
#include "platform/gui/controls/ControlStyles.h"
#include "platform/gui/controls/IMultiBitmapControl.h"

namespace vstgui {

// A rocker with a resting middle: pressing one half sets the value to -1 (left, or
// lower half of a vertical rocker) or +1 (right, or upper half) for as long as the
// button is held, and the release brings it back to 0; both are reported, so a
// listener steps once per press on the +-1. The wheel rocks it once per notch; the
// arrow keys hold it like the mouse (Left or Down -1, Right or Up +1).
// Images: 0 the +1 half pressed, 1 at rest, 2 the -1 half pressed.
class CRockerSwitch : public CControl, public IMultiBitmapControl {
public:
    // A heightOfOneImage of 0 takes a third of the background's height.
    CRockerSwitch(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
                  CBitmap* background, CCoord heightOfOneImage = 0, const CPoint& offset = CPoint(),
                  int32_t style = kHorizontal);

    int32_t getStyle() const { return style_; }

    void draw(CDrawContext* context) override;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;

private:
    // Sets -1, 0 or +1 and reports it.
    void rock(float value);
    void release();

    int32_t style_;
    bool mouseHeld_ = false;
    bool keyHeld_ = false;
};

} // namespace vstgui
