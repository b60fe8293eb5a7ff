/*
 * Adds just the picture to CKnobBase, which handles the turning: each draw works out the image
 * from the current normalised value, so no frame number is stored that could fall behind the
 * value.
 */
#include "platform/gui/controls/CAnimKnob.h"

namespace vstgui {

CAnimKnob::CAnimKnob(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
                     CBitmap* background, int32_t subPixmaps, CCoord heightOfOneImage, const CPoint& offset)
    : CKnobBase(size, listener, tag, parameterIndex, background), IMultiBitmapControl(subPixmaps, heightOfOneImage) {
    setBackOffset(offset);
    if (heightOfOneImage <= 0)
        autoComputeHeightOfOneImage(background);
}

void CAnimKnob::draw(CDrawContext* context) {
    drawFrame(context, *this, frameForValue(getValueNormalized(), subPixmaps_));
    setDirty(false);
}

} // namespace vstgui
