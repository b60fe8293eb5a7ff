#pragma once

// Where the performance panel puts its controls: pixels at 100 % relative to the panel,
// with the skin picture each one shows. The panel places its controls from here and the
// skins put their captions under the same points.

namespace orvik::mcr_layout {

struct Spot {
    int picture;
    double x;
    double y;
};

inline constexpr Spot kMacro[4] = {{310, 14, 54}, {310, 14, 111}, {310, 14, 168}, {310, 14, 225}};
inline constexpr Spot kBendWheel{309, 22, 426};
inline constexpr Spot kModWheel{309, 68, 426};
// Four lamps beside the macros, the fifth above the modulation wheel.
inline constexpr Spot kLamp[5] = {{601, 98, 74}, {601, 98, 131}, {601, 98, 188}, {601, 98, 245}, {601, 99, 411}};
inline constexpr Spot kTuningMenu{705, 24, 303};
inline constexpr Spot kScaleName{201, 27, 307};
inline constexpr Spot kTransposeBox{711, 24, 375};
inline constexpr Spot kTransposeText{201, 31, 384};
inline constexpr Spot kFineBox{712, 59, 375};
inline constexpr Spot kFineText{201, 63, 384};
inline constexpr Spot kOctaveRocker{401, 23, 349};
inline constexpr Spot kUndo{439, 13, 25};
inline constexpr Spot kRedo{438, 62, 25};

} // namespace orvik::mcr_layout
