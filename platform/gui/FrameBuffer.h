#pragma once

#include "platform/gui/CRect.h"

#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace vstgui {

class CFrame;

// The image a frame is drawn into, with the areas still to draw. The offscreen target
// is this image; the X11 target copies it to its window.
class FrameBuffer {
public:
    FrameBuffer(CFrame* frame, double scaleFactor);
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    // A new image for the frame's size; everything is to be drawn again.
    void resize(const CRect& frameSize);
    void setScaleFactor(double scaleFactor);
    double scaleFactor() const { return scaleFactor_; }
    // Frame coordinates.
    void invalidRect(const CRect& rect);
    bool hasInvalid() const { return !invalid_.empty(); }
    // Draws the invalid areas; returns their union in frame coordinates (empty when
    // nothing was drawn). Areas a try-lock paint refused stay invalid.
    CRect render();
    cairo_surface_t* surface() const { return surface_; }
    int pixelWidth() const;
    int pixelHeight() const;

private:
    CFrame* frame_;
    double scaleFactor_;
    CRect size_;
    cairo_surface_t* surface_ = nullptr;
    std::vector<CRect> invalid_;
};

} // namespace vstgui
