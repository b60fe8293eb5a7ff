#pragma once

#include "panels/FxLayout.h"

// The chorus page.
namespace orvik::chr_layout {

using namespace layout;

inline constexpr ControlPlace kKnobs[] = {
    {kKnob, 16, 24, 0, 0},         // delay
    {kBipolarKnob, 130, 24, 1, 2}, // feedback
    {kKnob, 16, 89, 2, 3},         // rate
    {kKnob, 73, 89, 3, 4},         // depth
    {kKnob, 130, 89, 4, 5},        // width
    {kKnob, 73, 154, 5, 6},        // high cut
    {kKnob, 16, 154, 6, 7},        // low cut
    {kKnob, 130, 154, 7, 8},       // dry/wet
};
// The mode menu shows its two-character text itself; no drag knob.
inline constexpr ListPlace kMode = {704, 78, 35, "01 02 03 04 05 06 J8 ", 8, 8, 1, 9, 2, 89, 41};

} // namespace orvik::chr_layout
