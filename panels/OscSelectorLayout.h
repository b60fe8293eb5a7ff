#pragma once

#include "panels/OscLayoutSpot.h"

// Where the oscillator selector's controls sit: pixels at 100 % relative to the section.
// The panel places its controls here and the skins put their captions under them.

namespace orvik::osc_selector_layout {

using osc_layout::Spot;

inline constexpr int kTabsBitmap = 101;
inline constexpr int kTabCount = 4;
inline constexpr int kCopyBitmap = 402;
inline constexpr int kPasteBitmap = 403;

inline constexpr Spot kTabs{0, 0};
inline constexpr Spot kCopy{147, 1};
inline constexpr Spot kPaste{190, 1};

} // namespace orvik::osc_selector_layout
