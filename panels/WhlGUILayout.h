#pragma once

// Where the wheels panel's controls sit, in pixels at 100 % relative to the panel. The
// panel places its controls from here and the skins put their captions from the same figures.

namespace orvik::whllayout {

struct Spot {
    double x;
    double y;
};

inline constexpr Spot kGlideKnob{3, 46};
inline constexpr Spot kBendUpMenu{10, 131};
inline constexpr Spot kBendUpText{19, 135};
inline constexpr Spot kBendDownMenu{10, 164};
inline constexpr Spot kBendDownText{19, 168};
inline constexpr Spot kGlideLogButton{9, 22};
inline constexpr Spot kDriftButton{9, 198};

} // namespace orvik::whllayout
