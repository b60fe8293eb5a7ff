#pragma once

#include "platform/gui/CRect.h"

namespace vstgui {

// What a frame draws into: an image (tests, PNG renders) or an X11 window. Both draw
// through the same FrameBuffer, so their pixels are the same.
class IPlatformFrame {
public:
    virtual ~IPlatformFrame() = default;
    virtual PlatformType getPlatformType() const = 0;
    // Frame coordinates; drawn at the next paint.
    virtual void invalidRect(const CRect& rect) = 0;
    virtual void setSize(const CRect& size) = 0;
    virtual double getScaleFactor() const { return 1.0; }
    // Paints what is invalid if the target paints by itself (a window); called at the end
    // of the frame's idle.
    virtual void flush() {}
};

} // namespace vstgui
