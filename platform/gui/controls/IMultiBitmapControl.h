#pragma once

#include "platform/gui/CControl.h"

namespace vstgui {

// A control drawn from a film strip: its background bitmap holds a number of images of
// one height stacked vertically, starting at the control's back offset.
class IMultiBitmapControl {
public:
    virtual ~IMultiBitmapControl() = default;

    virtual void setHeightOfOneImage(CCoord height) { heightOfOneImage_ = height; }
    CCoord getHeightOfOneImage() const { return heightOfOneImage_; }
    virtual void setNumSubPixmaps(int32_t count) { subPixmaps_ = count < 1 ? 1 : count; }
    int32_t getNumSubPixmaps() const { return subPixmaps_; }
    // The image height from the bitmap's height and the image count (the bitmap holds
    // nothing but the strip).
    void autoComputeHeightOfOneImage(const CBitmap* bitmap);

    // The image that shows a normalised value: the nearest of the strip, so a value
    // written as index / (count - 1) in single precision finds its index again.
    static int32_t frameForValue(float normalized, int32_t count);

protected:
    IMultiBitmapControl(int32_t subPixmaps, CCoord heightOfOneImage);
    // Draws image `frame` of the control's background into its rectangle.
    void drawFrame(CDrawContext* context, const CControl& control, int32_t frame) const;

    int32_t subPixmaps_ = 1;
    CCoord heightOfOneImage_ = 0;
};

} // namespace vstgui
