/*
 * Allocates a bitmap of the requested size times the scale and wraps it in a context that keeps it
 * alive.
 */
#include "platform/gui/COffscreenContext.h"

#include <cairo.h>

namespace vstgui {

// The surface is read for the base class before the pointer moves into the member.
COffscreenContext::COffscreenContext(SharedPointer<CBitmap> bitmap, double scaleFactor)
    : CDrawContext(bitmap->getSurface(), scaleFactor), bitmap_(std::move(bitmap)) {}

SharedPointer<COffscreenContext> COffscreenContext::create(CFrame*, CCoord width, CCoord height, double scaleFactor) {
    if (scaleFactor <= 0)
        scaleFactor = 1.0;
    auto bitmap = makeOwned<CBitmap>(width * scaleFactor, height * scaleFactor);
    if (!bitmap->isLoaded())
        return {};
    return owned(new COffscreenContext(std::move(bitmap), scaleFactor));
}

void COffscreenContext::endDraw() { cairo_surface_flush(getSurface()); }

} // namespace vstgui
