/*
 * Holds the reverb page's control positions as compile-time tables.
 */
#pragma once

#include "panels/FxLayout.h"

// The reverb page.
namespace orvik::rev_layout {

using namespace layout;

inline constexpr ControlPlace kKnobs[] = {
    {kKnob, 16, 69, 0, 2},         // pre-delay
    {kKnob, 73, 69, 1, 4},         // damping
    {kKnob, 130, 69, 2, 5},        // width
    {kKnob, 16, 138, 3, 6},        // decay
    {kBipolarKnob, 73, 138, 4, 7}, // color
    {kKnob, 130, 138, 5, 8},       // dry/wet
};
inline constexpr ControlPlace kSync = {407, 22, 27, 9, 1};
// Tag 0 and offset 2 repeat the pre-delay knob's entry in kKnobs, so a change to either number has
// to be made in both.
inline constexpr TimeKnobPlace kTimes[] = {{0, 2, 3}};
inline constexpr ListPlace kMode =
    dragList(102, 22, "plate_1 plate_2 hall sparkles ambience dmension aura ", 8, 7, 6, 8, 0);

} // namespace orvik::rev_layout
