#pragma once

#include "platform/gui/CControl.h"
#include "platform/gui/controls/ControlStyles.h"

namespace vstgui {

// A slider: a handle bitmap that travels along the control between two positions of
// its leading edge (left or top), minPos and maxPos, given in the same coordinates as
// the size. The style says where the minimum lies: kLeft or kRight for a horizontal
// slider, kTop or kBottom for a vertical one. The mode says how the mouse takes it:
// - kTouchMode: only a press on the handle grabs it, which then follows the pointer;
// - kRelativeTouchMode: a press anywhere, and the handle moves as far as the pointer;
// - kFreeClickMode: a press off the handle puts the handle's middle under the pointer
//   (a press on the handle grabs it where it is), and it follows from there.
// The fine-adjust modifier (Shift) makes the handle move the zoom factor times slower
// than the pointer; Ctrl with the left button restores the default value. The wheel
// and the arrow keys step by the wheel increment.
class CSlider : public CControl {
public:
    enum Mode : int32_t {
        kTouchMode = 0,
        kRelativeTouchMode = 1,
        kFreeClickMode = 2,
    };
    static constexpr float kDefaultZoomFactor = 10.f;

    CSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex, CBitmap* background,
            CBitmap* handle, CCoord minPos, CCoord maxPos, int32_t style, const CPoint& offset = CPoint());

    void setHandle(CBitmap* handle) { handle_ = handle; }
    CBitmap* getHandle() const { return handle_.get(); }
    // Where the handle sits across its travel, from the control's top (horizontal) or
    // left (vertical) edge.
    void setOffsetHandle(const CPoint& offset) { offsetHandle_ = offset; }
    const CPoint& getOffsetHandle() const { return offsetHandle_; }
    void setMode(int32_t mode) { mode_ = mode; }
    int32_t getMode() const { return mode_; }
    int32_t getStyle() const { return style_; }
    bool isHorizontal() const { return (style_ & kHorizontal) != 0; }
    void setZoomFactor(float factor) { zoomFactor_ = factor >= 1.f ? factor : 1.f; }
    float getZoomFactor() const { return zoomFactor_; }
    CCoord getMinPos() const { return minPos_; }
    CCoord getMaxPos() const { return maxPos_; }
    // The handle's rectangle for the current value, in the parent's coordinates.
    CRect getHandleRect() const;

    void draw(CDrawContext* context) override;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

private:
    // The point's coordinate along the travel, and the handle's length along it.
    CCoord along(const CPoint& p) const { return isHorizontal() ? p.x : p.y; }
    CCoord handleLength() const;
    // The handle's leading edge for the current value, and the value of an edge position.
    CCoord handlePosition() const;
    float valueAtPosition(CCoord position) const;
    void anchor(const CPoint& where, bool fine);

    SharedPointer<CBitmap> handle_;
    CCoord minPos_;
    CCoord maxPos_;
    int32_t style_;
    int32_t mode_ = kFreeClickMode;
    float zoomFactor_ = kDefaultZoomFactor;
    CPoint offsetHandle_;
    // The drag in progress: where it is measured from.
    bool dragging_ = false;
    bool fineDrag_ = false;
    CCoord anchorPointer_ = 0;
    CCoord anchorPosition_ = 0;
};

// A slider that travels from left to right; the minimum is at the left unless the style
// says kRight.
class CHorizontalSlider : public CSlider {
public:
    CHorizontalSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
                      CBitmap* background, CBitmap* handle, CCoord minPos, CCoord maxPos, int32_t style = kLeft,
                      const CPoint& offset = CPoint())
        : CSlider(size, listener, tag, parameterIndex, background, handle, minPos, maxPos,
                  (style & ~kVertical) | kHorizontal, offset) {}
};

// A slider that travels from top to bottom; the minimum is at the bottom unless the style
// says kTop.
class CVerticalSlider : public CSlider {
public:
    CVerticalSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
                    CBitmap* background, CBitmap* handle, CCoord minPos, CCoord maxPos, int32_t style = kBottom,
                    const CPoint& offset = CPoint())
        : CSlider(size, listener, tag, parameterIndex, background, handle, minPos, maxPos,
                  (style & ~kHorizontal) | kVertical, offset) {}
};

} // namespace vstgui
