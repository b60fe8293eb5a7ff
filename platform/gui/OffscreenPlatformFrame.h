#pragma once

#include "platform/gui/CColor.h"
#include "platform/gui/FrameBuffer.h"
#include "platform/gui/IPlatformFrame.h"

#include <string>
#include <vector>

namespace vstgui {

class CFrame;

// A frame drawn into an image and nothing else: for tests and for rendering the editor
// to a PNG without a display. Input comes through the frame's platform* operations.
class OffscreenPlatformFrame : public IPlatformFrame {
public:
    explicit OffscreenPlatformFrame(CFrame* frame, double scaleFactor = 1.0);

    PlatformType getPlatformType() const override { return PlatformType::kOffscreen; }
    void invalidRect(const CRect& rect) override { buffer_.invalidRect(rect); }
    void setSize(const CRect& size) override { buffer_.resize(size); }
    double getScaleFactor() const override { return buffer_.scaleFactor(); }
    // Pixels per coordinate unit; the image is made anew and drawn again.
    void setScaleFactor(double scaleFactor);

    // Draws what is invalid (everything with all); returns the area drawn.
    CRect render(bool all = false);
    bool hasInvalid() const { return buffer_.hasInvalid(); }
    // A pixel of the image (device pixels), un-premultiplied.
    CColor getPixel(int x, int y) const;
    int pixelWidth() const { return buffer_.pixelWidth(); }
    int pixelHeight() const { return buffer_.pixelHeight(); }
    std::vector<unsigned char> encodePNG() const;
    bool writePNG(const std::string& path) const;
    cairo_surface_t* surface() const { return buffer_.surface(); }

private:
    CFrame* frame_;
    FrameBuffer buffer_;
};

// The offscreen target of a frame opened offscreen; null otherwise.
OffscreenPlatformFrame* getOffscreenPlatformFrame(CFrame* frame);

} // namespace vstgui
