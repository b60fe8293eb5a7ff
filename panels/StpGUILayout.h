#pragma once

// Where the step sequencer panel puts its controls: pixels at 100 % relative to the
// section. The panel and the skin tool's captions both read these, so a caption stays
// under its control at every scale.

namespace orvik::stp_layout {

struct Point {
    double x;
    double y;
};

inline constexpr Point kRate{11, 110};
inline constexpr Point kMono{17, 162};
inline constexpr Point kRetrigger{150, 126};
inline constexpr Point kLoop{150, 162};
inline constexpr Point kCopy{292, 121};
inline constexpr Point kPaste{292, 135};
inline constexpr Point kReverse{292, 149};
inline constexpr Point kHold{292, 163};
inline constexpr Point kRepeats{198, 121};
inline constexpr Point kTimeMenu{62, 126};
inline constexpr Point kTimeText{65, 130};
inline constexpr Point kModeMenu{62, 162};
inline constexpr Point kModeText{65, 166};
inline constexpr Point kStartMenu{108, 126};
inline constexpr Point kStartText{117, 130};
inline constexpr Point kStopMenu{108, 162};
inline constexpr Point kStopText{117, 166};

// The enlarged curve of the selected step and the pad over it.
inline constexpr double kPreviewLeft = 218;
inline constexpr double kPreviewTop = 121;
inline constexpr double kPreviewRight = 288;
inline constexpr double kPreviewBottom = 174;
inline constexpr Point kPad{217, 120};
inline constexpr double kPadWidth = 71;
inline constexpr double kPadHeight = 55;

// Step cells: two rows of eight, 36 x 40 each.
inline constexpr double kCellWidth = 36;
inline constexpr double kCellHeight = 40;
constexpr double cellX(int step) { return 21 + 36 * (step % 8); }
constexpr double cellY(int step) { return step < 8 ? 19 : 66; }
// The end-level marker of step 1 sits one pixel further left than the others.
constexpr double endKnobX(int step) { return cellX(step) + (step == 0 ? 23 : 24); }

} // namespace orvik::stp_layout
