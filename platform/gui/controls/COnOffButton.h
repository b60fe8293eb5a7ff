#pragma once

#include "platform/gui/CControl.h"
#include "platform/gui/controls/IMultiBitmapControl.h"

namespace vstgui {

// A button that toggles between the minimum (off, image 0) and the maximum (on,
// image 1) on every click. With kPreListenerUpdate the value changes when the button
// is pressed; with kPostListenerUpdate when it is released over the button, so a click
// dragged off it changes nothing. Return (or Enter) toggles it from the keyboard.
class COnOffButton : public CControl, public IMultiBitmapControl {
public:
    enum Style : int32_t {
        kPreListenerUpdate = 1 << 0,
        kPostListenerUpdate = 1 << 1,
    };

    // A heightOfOneImage of 0 takes half the background's height.
    COnOffButton(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
                 CBitmap* background = nullptr, int32_t style = kPreListenerUpdate, CCoord heightOfOneImage = 0,
                 const CPoint& offset = CPoint());

    void setStyle(int32_t style) { style_ = style; }
    int32_t getStyle() const { return style_; }
    bool isOn() const { return getValueNormalized() >= 0.5f; }

    void draw(CDrawContext* context) override;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

private:
    void toggle();

    int32_t style_;
    bool mouseHeld_ = false;
};

} // namespace vstgui
