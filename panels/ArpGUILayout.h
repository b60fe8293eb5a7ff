#pragma once

// Where the arpeggiator panel puts its controls: pixels at 100 % relative to the
// section. The panel and the skin tool's captions both read these.

namespace orvik::arp_layout {

struct Point {
    double x;
    double y;
};

inline constexpr Point kGate{55, 126};
inline constexpr Point kSwing{151, 126};
inline constexpr Point kOn{15, 139};
inline constexpr Point kSpeedMenu{107, 139};
inline constexpr Point kSpeedText{110, 143};
inline constexpr Point kModeMenu{201, 128};
inline constexpr Point kModeText{204, 132};
inline constexpr Point kVelocityMenu{201, 162};
inline constexpr Point kVelocityText{204, 166};
inline constexpr Point kOctavesMenu{279, 128};
inline constexpr Point kOctavesText{288, 132};
inline constexpr Point kWrapMenu{279, 162};
inline constexpr Point kWrapText{288, 166};

// The 16 steps stand in four groups of four columns, 18 pixels apart.
constexpr double stepX(int step) { return 18 + 73 * (step / 4) + 18 * (step % 4); }
inline constexpr double kLampY = 17;
inline constexpr double kNoteY = 28;
inline constexpr double kHoldY = 42;
inline constexpr double kVelocityY = 67;

} // namespace orvik::arp_layout
