#pragma once

#include "platform/gui/CControl.h"
#include "platform/gui/controls/IMultiBitmapControl.h"

namespace vstgui {

// A picture that shows one image of its film strip, chosen by the value as a knob
// chooses its (the nearest of round(value x (count - 1))). It takes no mouse or keys:
// lamps, character cells and other read-outs.
class CMovieBitmap : public CControl, public IMultiBitmapControl {
public:
    // A heightOfOneImage of 0 takes the background's height / subPixmaps.
    CMovieBitmap(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
                 CBitmap* background, int32_t subPixmaps, CCoord heightOfOneImage = 0,
                 const CPoint& offset = CPoint());

    void draw(CDrawContext* context) override;
};

} // namespace vstgui
