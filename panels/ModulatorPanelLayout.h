#pragma once

// Where the envelope and LFO panels put the controls they share: the amount and velocity
// knobs of both modulation targets and the two target menus on the right. Pixels at 100 %,
// relative to the section; the panels and their captions in the skins read the same figures.

namespace orvik::modulatorlayout {

struct Spot {
    double x;
    double y;
};

struct Area {
    double left;
    double top;
    double right;
    double bottom;
};

inline constexpr int kTargetKnobId = 302;
inline constexpr int kTargetKnobFrames = 63;
// Amount 1, velocity 1, amount 2, velocity 2.
inline constexpr Spot kTargetKnobs[4] = {{208, 41}, {265, 41}, {208, 104}, {265, 104}};

inline constexpr int kTargetMenuId = 703;
inline constexpr int kTargetMenuItemsPerColumn = 23;
inline constexpr Spot kTargetMenus[2] = {{210, 15}, {210, 160}};
// The read-out sits inside the menu's picture.
inline constexpr Spot kTargetTexts[2] = {{213, 19}, {213, 164}};
inline constexpr int kTargetTextCells = 12;
// Drop markers for drag-to-modulate around the menus.
inline constexpr Area kTargetDrops[2] = {{210, 14, 312, 33}, {210, 159, 312, 178}};

// The read-outs' glyph strip.
inline constexpr int kFontId = 201;
inline constexpr int kFontFrames = 94;

} // namespace orvik::modulatorlayout
