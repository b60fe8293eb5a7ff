/*
 * Picks the image of a vertical strip that stands for a value and draws it by shifting the
 * bitmap's source offset.
 */
#include "platform/gui/controls/IMultiBitmapControl.h"

#include "platform/gui/CBitmap.h"

#include <cmath>

namespace vstgui {

IMultiBitmapControl::IMultiBitmapControl(int32_t subPixmaps, CCoord heightOfOneImage)
    : subPixmaps_(subPixmaps < 1 ? 1 : subPixmaps), heightOfOneImage_(heightOfOneImage) {}

void IMultiBitmapControl::autoComputeHeightOfOneImage(const CBitmap* bitmap) {
    // Without a loaded bitmap the previous height is kept.
    if (bitmap && bitmap->isLoaded())
        heightOfOneImage_ = bitmap->getHeight() / subPixmaps_;
}

int32_t IMultiBitmapControl::frameForValue(float normalized, int32_t count) {
    if (count <= 1 || !(normalized > 0.f)) // NaN shows the first image
        return 0;
    // With 5 images, 0.6 gives 2.4 + 0.5 = 2.9, so image 2.
    const double frame = std::floor(double(normalized) * (count - 1) + 0.5);
    // The cap is tested before the conversion, so a huge value never reaches the integer cast.
    return frame >= count - 1 ? count - 1 : int32_t(frame);
}

void IMultiBitmapControl::drawFrame(CDrawContext* context, const CControl& control, int32_t frame) const {
    CBitmap* bitmap = control.getBackground();
    if (!bitmap)
        return;
    const CPoint& offset = control.getBackOffset();
    // For images 40 high, image 3 is read from 120 below the back offset.
    bitmap->draw(context, control.getViewSize(), CPoint(offset.x, offset.y + frame * heightOfOneImage_));
}

} // namespace vstgui
