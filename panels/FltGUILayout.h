#pragma once

// Where the filter panel's controls sit: pixels at 100 % relative to the section. The
// panel places its controls here and the skin generator puts their captions under them.

namespace orvik::fltlayout {

struct Spot {
    double x;
    double y;
};

constexpr Spot kCutoff1{16, 69};
constexpr Spot kResonance1{73, 69};
constexpr Spot kCutoff2{16, 141};
constexpr Spot kResonance2{73, 141};
constexpr Spot kBalance{130, 141};
constexpr Spot kKeyTrack{130, 66};
constexpr Spot kRouting{52, 0};
constexpr Spot kLink{106, 0};

// Per filter: the type and mode menus, the drag areas over them and their texts.
struct FilterSpots {
    Spot typeMenu, typeDrag, typeText;
    Spot modeMenu, modeDrag, modeText;
};
constexpr FilterSpots kFilters[2] = {
    {{15, 26}, {67, 26}, {20, 35}, {105, 26}, {157, 26}, {110, 35}},
    {{15, 201}, {67, 201}, {20, 210}, {105, 201}, {157, 201}, {110, 210}},
};

} // namespace orvik::fltlayout
