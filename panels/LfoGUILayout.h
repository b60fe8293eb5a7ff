#pragma once

#include "panels/ModulatorPanelLayout.h"

// Control positions of the LFO panel: pixels at 100 %, relative to the section. The panel
// and its captions in the skins read the same figures.

namespace orvik::lfolayout {

using modulatorlayout::Area;
using modulatorlayout::Spot;

inline constexpr int kBigKnobId = 301;
inline constexpr int kSmallKnobId = 302;
inline constexpr int kKnobFrames = 63;
inline constexpr Spot kRate = {16, 23};
inline constexpr Spot kSymmetry = {152, 23};
inline constexpr Spot kPhase = {16, 128};
inline constexpr Spot kAmplitude = {152, 128};

inline constexpr int kSyncButtonId = 407;
inline constexpr Spot kSync = {22, 82};
inline constexpr int kMonoButtonId = 416;
inline constexpr Spot kMono = {158, 82};

inline constexpr int kMorphHandleId = 502;
inline constexpr Spot kMorph = {60, 110};
inline constexpr double kMorphTravel = 94;

// A list menu's picture, the drag area laid over its text, and the read-out inside it.
inline constexpr int kListMenuId = 701;
inline constexpr int kDragAreaId = 702;
inline constexpr int kListTextCells = 8;
inline constexpr Spot kTimeMenu = {71, 20};
inline constexpr Spot kTimeDrag = {123, 20};
inline constexpr Spot kTimeText = {76, 29};
inline constexpr Spot kWaveMenu = {71, 155};
inline constexpr Spot kWaveDrag = {123, 155};
inline constexpr Spot kWaveText = {76, 164};

// One cycle of the wave, drawn over the background's screen; the fade-in knob lies on it.
inline constexpr int kPreviewBackgroundId = 10;
inline constexpr Area kPreview = {69, 65, 146, 106};
inline constexpr int kFadeInKnobId = 304;
inline constexpr int kFadeInFrames = 64;
inline constexpr Spot kFadeIn = {69, 64};

} // namespace orvik::lfolayout
