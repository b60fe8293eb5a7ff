#pragma once

#include "platform/gui/CButtonState.h"

#include <cstdint>

namespace vstgui {

// Direction bits of the controls that have one (sliders, rocker switches, meters). The
// values are part of the editor's contract: panels pass them as numbers (a slider with
// 4 has its minimum at the left, one with 32 at the bottom; a rocker with 1 is split
// into a left and a right half).
enum CControlDirection : int32_t {
    kHorizontal = 1 << 0,
    kVertical = 1 << 1,
    kLeft = 1 << 2,
    kRight = 1 << 3,
    kTop = 1 << 4,
    kBottom = 1 << 5,
};

// The modifier that makes knobs and sliders move finely while it is held.
inline constexpr int32_t kFineAdjustModifier = kShift;

} // namespace vstgui
