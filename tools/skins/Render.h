#pragma once

#include "tools/skins/Painter.h"

#include <cstdint>
#include <vector>

namespace orvik::skins {

struct RenderOptions {
    bool drawTexts = true; // false shows what lies behind every text
};

// A drawn picture: cairo's premultiplied ARGB pixels, row after row without padding,
// and every text drawn into it.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    std::vector<TextRecord> texts;
};

// Draws base id for a theme (0 to 4) and GUI scale (1 to 3). Throws for unknown ids.
Picture renderPicture(int32_t baseId, int theme, int scale, const RenderOptions& options = {});

// The picture as a PNG file (RGB when fully opaque, else RGBA; 8 bits per channel).
std::vector<unsigned char> encodePng(const Picture& picture);

// Paints a picture (or a part of it) onto a cairo context at (x, y) in device pixels.
void paintPicture(cairo_t* cr, const Picture& picture, double x, double y, double srcX = 0,
                  double srcY = 0, double w = -1, double h = -1);

} // namespace orvik::skins
