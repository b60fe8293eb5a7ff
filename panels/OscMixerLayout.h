#pragma once

#include "panels/OscLayoutSpot.h"

// Where the oscillator mixer's controls sit: pixels at 100 % relative to the section.
// The panel places its controls here and the skins put their captions under them.

namespace orvik::osc_mixer_layout {

using osc_layout::Spot;

inline constexpr int kLevelBitmap = 301;
inline constexpr int kLampBitmap = 602;
inline constexpr int kFirstMuteBitmap = 424;
inline constexpr int kMuteBitmap = 423;

// Per oscillator 1 to 4.
inline constexpr Spot kLevels[4] = {{20, 0}, {77, 0}, {134, 0}, {191, 0}};
inline constexpr Spot kLamps[4] = {{18, 40}, {75, 40}, {132, 40}, {189, 40}};
inline constexpr Spot kMutes[4] = {{6, 46}, {62, 46}, {119, 46}, {176, 46}};

} // namespace orvik::osc_mixer_layout
