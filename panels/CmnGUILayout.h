#pragma once

// Where the common bar's controls sit, in pixels at 100 % relative to the bar. The bar
// places its controls from here and the skins put their captions from the same figures.

namespace orvik::cmnlayout {

struct Spot {
    double x;
    double y;
};

inline constexpr Spot kSaveButton{11, 12};
inline constexpr Spot kInitButton{291, 13};
inline constexpr Spot kLearnButton{663, 13};
// The rocker and the browser button share one place: only one of them is shown.
inline constexpr Spot kRocker{158, 12};
inline constexpr Spot kBrowserButton{158, 12};
inline constexpr Spot kNameBackground{28, 12};
inline constexpr Spot kNameText{28, 18};
inline constexpr double kNameClickLeft = 28;
inline constexpr double kNameClickTop = 14;
inline constexpr double kNameClickRight = 156;
inline constexpr double kNameClickBottom = 30;
inline constexpr Spot kMainMenu{247, 13};
inline constexpr Spot kVoiceModeMenu{517, 13};
inline constexpr Spot kVoiceModeText{520, 17};
inline constexpr Spot kPolyphonyMenu{597, 13};
inline constexpr Spot kPolyphonyText{617, 17};
inline constexpr Spot kParameterName{340, 17};
inline constexpr Spot kParameterValue{439, 17};
inline constexpr double kMeterLeft = 822;
inline constexpr double kMeterRight = 892;
inline constexpr double kLeftMeterTop = 8;
inline constexpr double kRightMeterTop = 19;
inline constexpr double kMeterHeight = 5;

} // namespace orvik::cmnlayout
