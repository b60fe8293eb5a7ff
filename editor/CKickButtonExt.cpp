/*
 * Picks one of four strip images from the mouse-enabled state, the hover flag and the button's
 * value. The handlers only change state and request a repaint; the choice is made anew at each
 * draw.
 */
#include "editor/CKickButtonExt.h"

namespace orvik {

CKickButtonExt::CKickButtonExt(const vstgui::CRect& size, vstgui::IControlListener* listener, int32_t tag,
                               int32_t parameterIndex, vstgui::CBitmap* background, vstgui::CCoord heightOfOneImage,
                               const vstgui::CPoint& offset)
    : CKickButton(size, listener, tag, parameterIndex, background, heightOfOneImage, offset) {
    // The image count must be set before the automatic height, which divides by it: a 200-pixel
    // strip gives 50.
    setNumSubPixmaps(4);
    if (heightOfOneImage <= 0)
        autoComputeHeightOfOneImage(background);
}

// Disabled wins over hover, and hover over the value. During a press the hover test fails, so the
// value decides.
int32_t CKickButtonExt::currentImage() const {
    if (!getMouseEnabled())
        return kDisabled;
    if (hovered && !isEditing())
        return kHovered;
    return getValueNormalized() >= 0.5f ? kPressed : kNormal;
}

void CKickButtonExt::draw(vstgui::CDrawContext* context) {
    drawFrame(context, *this, currentImage());
    setDirty(false);
}

vstgui::CMouseEventResult CKickButtonExt::onMouseEntered(vstgui::CPoint&, const vstgui::CButtonState&) {
    // Sampled on entry, so a later setHoverEnabled shows at the next entry.
    hovered = hoverEnabled;
    invalid();
    return vstgui::kMouseEventHandled;
}

vstgui::CMouseEventResult CKickButtonExt::onMouseExited(vstgui::CPoint&, const vstgui::CButtonState&) {
    hovered = 0;
    invalid();
    return vstgui::kMouseEventHandled;
}

void CKickButtonExt::setMouseEnabled(bool state) {
    CKickButton::setMouseEnabled(state);
    invalid();
}

} // namespace orvik
