/*
 * Packs the buttons, modifier keys and double-click flag of one mouse event into an int32_t and
 * separates them again by mask. CButtonState converts to and from int32_t implicitly, so plain
 * CButton bits can be passed or compared directly.
 */
#pragma once

#include <cstdint>

namespace vstgui {

// Mouse buttons and modifier keys of one mouse event, as bits.
enum CButton : int32_t {
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kApple = 1 << 7,
    kButton4 = 1 << 8,
    kButton5 = 1 << 9,
    kDoubleClick = 1 << 10,
};

// kDoubleClick is in neither mask, so onlyButton(kLButton) also holds for a left double click.
inline constexpr int32_t kAllMouseButtons = kLButton | kMButton | kRButton | kButton4 | kButton5;
inline constexpr int32_t kAllModifiers = kShift | kControl | kAlt | kApple;

class CButtonState {
public:
    constexpr CButtonState(int32_t state = 0) : state_(state) {}

    constexpr int32_t getButtonState() const { return state_ & kAllMouseButtons; }
    constexpr int32_t getModifierState() const { return state_ & kAllModifiers; }
    constexpr int32_t value() const { return state_; }
    // Tests one bit, so it stays true while other buttons are down; onlyButton compares the whole
    // button group.
    constexpr bool isLeftButton() const { return (state_ & kLButton) != 0; }
    constexpr bool isRightButton() const { return (state_ & kRButton) != 0; }
    constexpr bool isDoubleClick() const { return (state_ & kDoubleClick) != 0; }
    // Exactly this one of the five buttons is down.
    constexpr bool onlyButton(int32_t button) const { return getButtonState() == button; }

    constexpr int32_t operator&(int32_t mask) const { return state_ & mask; }
    constexpr bool operator==(const CButtonState& o) const { return state_ == o.state_; }
    constexpr bool operator!=(const CButtonState& o) const { return state_ != o.state_; }
    constexpr operator int32_t() const { return state_; }

private:
    int32_t state_;
};

} // namespace vstgui
