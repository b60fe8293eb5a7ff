#pragma once

#include "panels/FxLayout.h"

// The output panel: compressor, velocity and volume, the output switches, the equaliser
// with its response curve, band switch, power button and one set of band knobs.
namespace orvik::out_layout {

using namespace layout;

// Knobs 0 to 2 send their offset; the band knobs 3 to 5 send the selected band's
// frequency, Q and level (offset 5, 6, 7 plus three per band).
inline constexpr ControlPlace kKnobs[] = {
    {kKnob, 16, 20, 0, 0},          // compressor
    {kBipolarKnob, 73, 20, 1, 1},   // velocity
    {kKnob, 131, 20, 2, 2},         // volume
    {kKnob, 16, 155, 3, 5},         // band frequency
    {kKnob, 73, 155, 4, 6},         // band Q
    {kBipolarKnob, 131, 155, 5, 7}, // band level
};
inline constexpr ControlPlace kEqPower = {436, 140, 131, 6, 4};
// Warm, boost, soft: absolute parameter indexes, not offsets.
inline constexpr ControlPlace kOutputSwitches[] = {
    {433, 20, 74, 7, 711},
    {434, 131, 74, 8, 712},
    {435, 75, 74, 9, 713},
};
inline constexpr int32_t kBandSwitchBitmap = 105;
inline constexpr int32_t kBandSwitchTag = 10;
inline constexpr int32_t kBandCount = 3;
inline constexpr double kBandSwitchX = 17;
inline constexpr double kBandSwitchY = 131;
// The response curve, (left, top) to (right, bottom).
inline constexpr double kCurveLeft = 21;
inline constexpr double kCurveTop = 85;
inline constexpr double kCurveRight = 173;
inline constexpr double kCurveBottom = 124;
inline constexpr int32_t kCurveTag = 11;

} // namespace orvik::out_layout
