#pragma once

#include "gui/GuiTestSupport.h"

#include <cstdlib>

namespace guitest {

// Pixels of an area that differ from a colour: where text or lines were drawn.
struct Ink {
    int count = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // inclusive pixel box
    bool any() const { return count > 0; }
    int centerX() const { return (left + right) / 2; }
};

inline bool near(const CColor& a, const CColor& b, int tolerance = 40) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

// Renders the frame and collects the pixels of [x0, x1) x [y0, y1) unlike `ground`.
inline Ink inkIn(OffscreenFrame& f, int x0, int y0, int x1, int y1, const CColor& ground) {
    f.render();
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!near(f.pixel(x, y), ground)) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// Rows of an area that hold ink, grouped into runs: one run per line of text.
inline int inkLines(OffscreenFrame& f, int x0, int y0, int x1, int y1, const CColor& ground) {
    f.render();
    int lines = 0;
    bool inLine = false;
    for (int y = y0; y < y1; ++y) {
        bool row = false;
        for (int x = x0; x < x1 && !row; ++x)
            row = !near(f.pixel(x, y), ground);
        if (row && !inLine)
            ++lines;
        inLine = row;
    }
    return lines;
}

} // namespace guitest
