#pragma once

#include "platform/gui/controls/CKnobBase.h"
#include "platform/gui/controls/IMultiBitmapControl.h"

namespace vstgui {

// A knob drawn from a film strip: image round(value x (count - 1)) of its background,
// so the first image shows the minimum and the last the maximum. A strip of one image
// is a drag area that only turns (a knob laid over a menu's text).
class CAnimKnob : public CKnobBase, public IMultiBitmapControl {
public:
    // A heightOfOneImage of 0 takes the background's height / subPixmaps.
    CAnimKnob(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex, CBitmap* background,
              int32_t subPixmaps, CCoord heightOfOneImage = 0, const CPoint& offset = CPoint());

    void draw(CDrawContext* context) override;
};

} // namespace vstgui
