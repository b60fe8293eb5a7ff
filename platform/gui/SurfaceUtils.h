#pragma once

// Small helpers over cairo image surfaces shared by bitmaps and frame targets.

#include "platform/gui/CColor.h"

#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace vstgui {

// The pixel un-premultiplied; transparent outside the image.
CColor surfacePixel(cairo_surface_t* surface, int x, int y);
// The image as PNG bytes; empty on failure.
std::vector<unsigned char> surfaceToPNG(cairo_surface_t* surface);
bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);

} // namespace vstgui
