/*
 * Holds the phaser page's control positions as compile-time tables.
 */
#pragma once

#include "panels/FxLayout.h"

// The phaser page.
namespace orvik::phs_layout {

using namespace layout;

// The last two numbers are tag and parameter offset. They are independent: rate has tag 4 and
// offset 4, depth tag 3 and offset 5.
inline constexpr ControlPlace kKnobs[] = {
    {kKnob, 16, 69, 0, 1},         // frequency
    {kBipolarKnob, 73, 69, 1, 2},  // feedback
    {kKnob, 130, 69, 2, 3},        // spread
    {kKnob, 16, 138, 4, 4},        // rate
    {kKnob, 73, 138, 3, 5},        // depth
    {kKnob, 130, 138, 5, 6},       // dry/wet
};
inline constexpr ControlPlace kButtons[] = {
    {419, 121, 27, 7, 7}, // pre
};
inline constexpr ListPlace kStages = dragList(
    18, 22, "1_stage 2_stages 3_stages 4_stages 5_stages 6_stages vowelLow vowelMid vowelHi ", 9, 8, 6, 9, 0);

} // namespace orvik::phs_layout
