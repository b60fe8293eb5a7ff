#pragma once

#include <cstdint>

// Where the effect and output panels place their controls: pixels at 100 % relative to
// the section, shared by the panels and the skin generator's captions so both agree at
// every scale. No dependencies.

namespace orvik::layout {

// A knob or on/off button: its skin, position, tag and the parameter offset it sends
// (from the section's base index; -1 for none).
struct ControlPlace {
    int32_t bitmap;
    double x;
    double y;
    int32_t tag;
    int32_t offset;
};

// A list parameter shown as text in a menu: the menu's skin, position, items and tag; the
// text display (font 201) with its cell count and position; an optional one-frame drag
// knob (skin 702, knobTag -1 for none) over the menu's right end.
struct ListPlace {
    int32_t menuBitmap;
    double x;
    double y;
    const char* items;
    int32_t itemsPerColumn;
    int32_t menuTag;
    int32_t offset;
    int32_t displayTag;
    int32_t cells;
    double textX;
    double textY;
    int32_t knobTag = -1;
    double knobX = 0;
    double knobY = 0;
};

// The usual list: menu 701 with an 8-character text at (5, 9) and the drag knob over the
// menu's last 24 pixels.
constexpr ListPlace dragList(double x, double y, const char* items, int32_t itemsPerColumn, int32_t menuTag,
                             int32_t knobTag, int32_t displayTag, int32_t offset) {
    return {701, x, y, items, itemsPerColumn, menuTag, offset, displayTag, 8, x + 5, y + 9, knobTag, x + 52, y};
}

// A time knob that stands for a free time or, while the page's sync button is on, for a
// tempo-synced one.
struct TimeKnobPlace {
    int32_t tag;
    int32_t freeOffset;
    int32_t syncedOffset;
};

// Skins of the effect and output panels.
inline constexpr int32_t kKnob = 301;
inline constexpr int32_t kBipolarKnob = 302;
inline constexpr int32_t kKnobFrames = 63;

} // namespace orvik::layout
