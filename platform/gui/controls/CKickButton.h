#pragma once

#include "platform/gui/CControl.h"
#include "platform/gui/controls/IMultiBitmapControl.h"

namespace vstgui {

// A push button: the value is the maximum while the left button holds it down over the
// button and the minimum otherwise; each change is reported, so the listener hears the
// press (maximum) and the release (minimum), and a pointer dragged off the button
// releases it without a second press. Return (or Enter) pushes it from the keyboard.
// Images: 0 released, 1 pushed. Without a background it draws nothing (a click area).
class CKickButton : public CControl, public IMultiBitmapControl {
public:
    // A heightOfOneImage of 0 takes half the background's height.
    CKickButton(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
                CBitmap* background = nullptr, CCoord heightOfOneImage = 0, const CPoint& offset = CPoint());

    void draw(CDrawContext* context) override;
    bool sizeToFit() override;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;

private:
    // Pushes or releases the button, reporting a change.
    void push(bool down);

    bool mouseHeld_ = false;
    bool keyHeld_ = false;
};

} // namespace vstgui
