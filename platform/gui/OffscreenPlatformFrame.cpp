/*
 * Renders a frame into memory by passing calls on to a FrameBuffer, and reads the result back as
 * pixels or PNG. Reading does not paint, so render must run first for pending areas to show.
 */
#include "platform/gui/OffscreenPlatformFrame.h"

#include "platform/gui/CFrame.h"
#include "platform/gui/SurfaceUtils.h"

namespace vstgui {

OffscreenPlatformFrame::OffscreenPlatformFrame(CFrame* frame, double scaleFactor)
    : frame_(frame), buffer_(frame, scaleFactor) {}

void OffscreenPlatformFrame::setScaleFactor(double scaleFactor) { buffer_.setScaleFactor(scaleFactor); }

CRect OffscreenPlatformFrame::render(bool all) {
    // Only adds the whole frame to the pending areas; the frame may still refuse to paint them.
    if (all)
        buffer_.invalidRect(frame_->getViewSize());
    return buffer_.render();
}

CColor OffscreenPlatformFrame::getPixel(int x, int y) const { return surfacePixel(buffer_.surface(), x, y); }

std::vector<unsigned char> OffscreenPlatformFrame::encodePNG() const { return surfaceToPNG(buffer_.surface()); }

bool OffscreenPlatformFrame::writePNG(const std::string& path) const { return writeBytes(path, encodePNG()); }

OffscreenPlatformFrame* getOffscreenPlatformFrame(CFrame* frame) {
    return frame ? dynamic_cast<OffscreenPlatformFrame*>(frame->getPlatformFrame()) : nullptr;
}

} // namespace vstgui
