#pragma once

#include "platform/gui/controls/CKickButton.h"

namespace orvik {

// A push button with four images stacked in its strip: 0 normal, 1 pressed, 2 disabled,
// 3 under the pointer. Disabling its mouse shows the disabled image at once; the hover
// image shows only while hovering is enabled and no press is under way.
class CKickButtonExt : public vstgui::CKickButton {
public:
    enum Image : int32_t { kNormal = 0, kPressed = 1, kDisabled = 2, kHovered = 3 };

    // A heightOfOneImage of 0 takes a quarter of the background's height.
    CKickButtonExt(const vstgui::CRect& size, vstgui::IControlListener* listener, int32_t tag, int32_t parameterIndex,
                   vstgui::CBitmap* background, vstgui::CCoord heightOfOneImage = 0,
                   const vstgui::CPoint& offset = vstgui::CPoint());

    void draw(vstgui::CDrawContext* context) override;
    vstgui::CMouseEventResult onMouseEntered(vstgui::CPoint& where, const vstgui::CButtonState& buttons) override;
    vstgui::CMouseEventResult onMouseExited(vstgui::CPoint& where, const vstgui::CButtonState& buttons) override;
    void setMouseEnabled(bool state) override;

    bool isHovered() const { return hovered != 0; }
    void setHoverEnabled(bool state) { hoverEnabled = state ? 1 : 0; }
    bool isHoverEnabled() const { return hoverEnabled != 0; }
    // The image draw() shows now.
    int32_t currentImage() const;

private:
    uint8_t hovered = 0;
    uint8_t hoverEnabled = 1;
};

} // namespace orvik
