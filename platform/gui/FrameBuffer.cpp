/*
 * Keeps a cairo image of a frame together with a list of areas still to repaint, both tied to the
 * frame's unscaled size. Resizing or rescaling replaces the image and marks all of it for
 * repainting. Invalidation rounds, clips and merges areas into the list; rendering empties the
 * list, lets the frame paint each area and puts back the refused ones.
 */
#include "platform/gui/FrameBuffer.h"

#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace vstgui {

namespace {
// Beyond this many separate areas they are drawn as one.
constexpr std::size_t kMaxAreas = 16;
} // namespace

FrameBuffer::FrameBuffer(CFrame* frame, double scaleFactor)
    : frame_(frame), scaleFactor_(scaleFactor > 0 ? scaleFactor : 1.0) {
    resize(frame->getViewSize());
}

FrameBuffer::~FrameBuffer() {
    if (surface_)
        cairo_surface_destroy(surface_);
}

void FrameBuffer::resize(const CRect& frameSize) {
    size_ = CRect(0, 0, std::max(1.0, frameSize.getWidth()), std::max(1.0, frameSize.getHeight()));
    if (surface_)
        cairo_surface_destroy(surface_);
    // Rounded up so a partial last pixel still has room: 100.5 units at scale 1.5 give 150.75,
    // hence 151 pixels.
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::ceil(size_.getWidth() * scaleFactor_)),
                                          int(std::ceil(size_.getHeight() * scaleFactor_)));
    invalid_.assign(1, size_);
}

void FrameBuffer::setScaleFactor(double scaleFactor) {
    scaleFactor_ = scaleFactor > 0 ? scaleFactor : 1.0;
    resize(size_);
}

int FrameBuffer::pixelWidth() const { return cairo_image_surface_get_width(surface_); }

int FrameBuffer::pixelHeight() const { return cairo_image_surface_get_height(surface_); }

void FrameBuffer::invalidRect(const CRect& rect) {
    CRect r = rect;
    // Whole pixels: a fractional edge must still repaint the pixel it touches.
    r.left = std::floor(r.left);
    r.top = std::floor(r.top);
    r.right = std::ceil(r.right);
    r.bottom = std::ceil(r.bottom);
    r.bound(size_);
    if (r.isEmpty())
        return;
    for (auto& area : invalid_) {
        if (area.rectInside(r))
            return;
        if (area.rectOverlap(r)) {
            area.unite(r);
            return;
        }
    }
    invalid_.push_back(r);
    if (invalid_.size() > kMaxAreas) {
        CRect all;
        for (const auto& area : invalid_)
            all.unite(area);
        invalid_.assign(1, all);
    }
}

CRect FrameBuffer::render() {
    CRect drawn;
    // A surface in an error state leaves the list untouched, so its areas stay pending.
    if (invalid_.empty() || cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        return drawn;
    std::vector<CRect> areas;
    // Taken out first, so areas invalidated while the frame paints land in the emptied list and
    // wait for the next render instead of disturbing the loop below.
    areas.swap(invalid_);
    std::vector<CRect> refused;
    {
        auto context = makeOwned<CDrawContext>(surface_, scaleFactor_);
        for (const auto& area : areas) {
            if (frame_->platformDrawRect(context, area))
                drawn.unite(area);
            else
                refused.push_back(area);
        }
    }
    cairo_surface_flush(surface_);
    for (const auto& area : refused)
        invalidRect(area);
    return drawn;
}

} // namespace vstgui
