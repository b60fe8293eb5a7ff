#pragma once

#include "panels/FxLayout.h"

// The shaper page.
namespace orvik::shp_layout {

using namespace layout;

inline constexpr ControlPlace kKnobs[] = {
    {kKnob, 16, 69, 0, 2},  // drive
    {kKnob, 73, 69, 1, 3},  // bit
    {kKnob, 130, 69, 2, 4}, // sample rate
    {kKnob, 73, 138, 3, 5}, // high cut
    {kKnob, 16, 138, 4, 6}, // low cut
    {kKnob, 130, 138, 5, 7}, // dry/wet
};
inline constexpr ControlPlace kButtons[] = {
    {417, 99, 27, 9, 1},  // band
    {418, 142, 27, 10, 8}, // high quality
};
inline constexpr ListPlace kMode =
    dragList(18, 22, "soft warm hard clip tube1 tube2 tube3 fbtri fbsin flt+dcm dcm ", 6, 7, 6, 8, 0);

} // namespace orvik::shp_layout
