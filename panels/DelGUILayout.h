#pragma once

#include "panels/FxLayout.h"

// The delay page.
namespace orvik::del_layout {

using namespace layout;

// The two time knobs first: they stand for the synced times while sync is on.
inline constexpr ControlPlace kKnobs[] = {
    {kKnob, 16, 24, 0, 0},         // time left
    {kKnob, 130, 24, 1, 1},        // time right
    {kKnob, 16, 89, 2, 6},         // rate
    {kKnob, 73, 89, 3, 7},         // feedback
    {kBipolarKnob, 130, 89, 4, 8}, // width
    {kKnob, 16, 154, 5, 9},        // modulation
    {kBipolarKnob, 73, 154, 6, 10}, // color
    {kKnob, 130, 154, 7, 11},      // dry/wet
};
inline constexpr ControlPlace kPingPong = {409, 78, 21, 8, 4};
inline constexpr ControlPlace kSync = {407, 78, 50, 9, 5};
inline constexpr TimeKnobPlace kTimes[] = {{0, 0, 2}, {1, 1, 3}};

} // namespace orvik::del_layout
