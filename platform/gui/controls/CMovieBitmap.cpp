/*
 * Shows the value as one image of a film strip, chosen afresh at each draw, and leaves changing
 * the value to others.
 */
#include "platform/gui/controls/CMovieBitmap.h"

namespace vstgui {

CMovieBitmap::CMovieBitmap(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
                           CBitmap* background, int32_t subPixmaps, CCoord heightOfOneImage, const CPoint& offset)
    : CControl(size, listener, tag, parameterIndex, background), IMultiBitmapControl(subPixmaps, heightOfOneImage) {
    setBackOffset(offset);
    // With no key handling of its own, the picture has no use for keyboard focus.
    setWantsFocus(false);
    if (heightOfOneImage <= 0)
        autoComputeHeightOfOneImage(background);
}

void CMovieBitmap::draw(CDrawContext* context) {
    drawFrame(context, *this, frameForValue(getValueNormalized(), subPixmaps_));
    setDirty(false);
}

} // namespace vstgui
