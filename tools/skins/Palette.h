#pragma once

#include <cstdint>

namespace orvik::skins {

// An opaque colour in 8-bit sRGB.
struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

constexpr Rgb rgb(uint32_t hex)
{
    return Rgb{uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex)};
}

// Mixes a toward b by t (0 gives a, 1 gives b).
Rgb mix(Rgb a, Rgb b, double t);

// Relative luminance and contrast ratio as the usual readable-text rule defines them.
double luminance(Rgb c);
double contrastRatio(Rgb a, Rgb b);

// One theme's colours. Every picture of a theme is drawn from these roles only,
// so the five themes stay coherent and a new theme is one more table entry.
struct Palette {
    const char* name;
    Rgb background;    // window behind the panels
    Rgb panel;         // section plates
    Rgb panelEdge;     // plate outline and separators
    Rgb panelShade;    // recessed strips on the plates (title bars, slots)
    Rgb title;         // section titles
    Rgb label;         // captions on the plates
    Rgb accent;        // value arcs, selected tabs, lit buttons
    Rgb accentText;    // text on an accent fill
    Rgb accent2;       // macro arcs, warnings
    Rgb knobBody;
    Rgb knobEdge;
    Rgb knobPointer;
    Rgb track;         // unlit part of arcs, wheel and bar slots
    Rgb groove;        // slider tracks and their tick marks: 3:1 or more on the plates
    Rgb screen;        // display wells behind read-outs and curves
    Rgb screenEdge;
    Rgb screenText;    // glyph strips and read-outs
    Rgb screenGrid;    // faint guide lines inside displays
    Rgb face;          // buttons and menu faces
    Rgb faceEdge;
    Rgb faceText;
    Rgb lampOff;
    Rgb lampOn;
    Rgb lampWarn;
    bool lampGlow;     // lamps carry a glow margin (the control offsets expect it)
};

constexpr int kThemeCount = 5;
constexpr int kScaleCount = 3;

const Palette& palette(int theme);

// The browser's pictures (ids from 900) are shared by all themes; they follow the
// fixed slate colours the browser and dialogs draw their own views in.
const Palette& browserPalette();

// 1, 1.5 or 2 for the GUI scales 1 to 3.
double zoomOf(int scale);

} // namespace orvik::skins
