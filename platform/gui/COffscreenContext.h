#pragma once

#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawContext.h"

namespace vstgui {

class CFrame;

// A drawing context over a new transparent bitmap, for pictures made by drawing (a piece
// cut out of a skin, a cached curve).
class COffscreenContext : public CDrawContext {
public:
    // null when the size is not positive or beyond the bitmap limits. The frame is not
    // needed here and may be null.
    static SharedPointer<COffscreenContext> create(CFrame* frame, CCoord width, CCoord height,
                                                   double scaleFactor = 1.0);

    CBitmap* getBitmap() const { return bitmap_.get(); }
    // Drawing needs no bracket here; both exist so callers can keep the usual shape.
    void beginDraw() {}
    void endDraw();

private:
    COffscreenContext(SharedPointer<CBitmap> bitmap, double scaleFactor);
    SharedPointer<CBitmap> bitmap_;
};

} // namespace vstgui
