#pragma once

#include "panels/ModulatorPanelLayout.h"

// Control positions of the envelope panel: pixels at 100 %, relative to the section. The
// panel and its captions in the skins read the same figures.

namespace orvik::envlayout {

using modulatorlayout::Area;
using modulatorlayout::Spot;

// Attack, decay, sustain, slope time, slope level, release: vertical sliders.
inline constexpr int kSliderHandleId = 501;
inline constexpr double kSliderX[6] = {15, 43, 71, 99, 127, 155};
inline constexpr double kSliderY = 78;
inline constexpr double kSliderTravel = 114;

// Attack, decay, slope and release curves: a three-frame picture each, with a click area
// of the same origin over it (width and height at 100 %).
inline constexpr int kCurvePictureIds[4] = {801, 802, 803, 804};
inline constexpr int kCurveFrames = 3;
inline constexpr Area kCurveAreas[4] = {{18, 15, 43, 50}, {43, 15, 85, 50}, {85, 15, 141, 50}, {141, 15, 179, 50}};

} // namespace orvik::envlayout
