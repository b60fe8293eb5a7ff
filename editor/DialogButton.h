#pragma once

#include "platform/gui/CControl.h"

namespace orvik {

// The dialogs' push button, cut from a strip of the button sheet: four images stacked
// (normal, pressed, disabled, hovered), each as high as the button. A press reports the value 1 and the release 0, so
// a listener acting on values above 0 acts once per click. With the mouse disabled it
// shows the disabled image and takes no click. Without a bitmap it is a click area.
class DialogButton : public vstgui::CControl {
public:
    // offset: where the button's strip starts in the bitmap (already zoomed).
    DialogButton(const vstgui::CRect& size, vstgui::IControlListener* listener, int32_t tag,
                 vstgui::CBitmap* strip, const vstgui::CPoint& offset);

    // 0 normal, 1 pressed, 2 disabled, 3 hovered.
    int32_t imageIndex() const;

    void draw(vstgui::CDrawContext* context) override;
    void setMouseEnabled(bool state) override;
    vstgui::CMouseEventResult onMouseDown(vstgui::CPoint& where, const vstgui::CButtonState& buttons) override;
    vstgui::CMouseEventResult onMouseUp(vstgui::CPoint& where, const vstgui::CButtonState& buttons) override;
    vstgui::CMouseEventResult onMouseCancel() override;
    vstgui::CMouseEventResult onMouseEntered(vstgui::CPoint& where, const vstgui::CButtonState& buttons) override;
    vstgui::CMouseEventResult onMouseExited(vstgui::CPoint& where, const vstgui::CButtonState& buttons) override;

private:
    void push(bool down);

    bool pressed = false;
    bool hovered = false;
};

} // namespace orvik
