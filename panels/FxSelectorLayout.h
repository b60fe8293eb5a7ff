#pragma once

#include "panels/FxLayout.h"

// The effect page strip: five page tabs with a power button under each.
namespace orvik::fx_selector_layout {

using layout::ControlPlace;

inline constexpr int32_t kPageSwitchTag = 5;
inline constexpr int32_t kPageSwitchBitmap = 104;
inline constexpr int32_t kPageCount = 5;
inline constexpr double kPageSwitchX = 0;
inline constexpr double kPageSwitchY = 0;

// Shaper, phaser, chorus, delay, reverb on/off (parameters base + 0 to 4).
inline constexpr ControlPlace kPowerButtons[] = {
    {432, 2, 20, 0, 0}, {432, 36, 20, 1, 1}, {432, 70, 20, 2, 2}, {432, 104, 20, 3, 3}, {432, 138, 20, 4, 4},
};

} // namespace orvik::fx_selector_layout
