#pragma once

#include "engine/arp/ClockDivisions.h"

namespace orvik {

// The LFOs' constant tables. All are read with readWrapped (linear interpolation,
// the neighbour of the last point being the first).
namespace LfoTables {

inline constexpr int kFreeRatePoints = 12;
// The synced divisions are the step clock's ("16/1" .. "1/64").
inline constexpr int kDivisionCount = kClockDivisionCount;
inline constexpr int kFadePoints = 32;
inline constexpr int kFormCount = 52;
inline constexpr int kBagSize = 8;

// Free rate in Hz at position (rate value) x 11.
extern const float freeRateHz[kFreeRatePoints];
// Beat lengths of the synced divisions: rate = tempo / entry Hz.
inline constexpr const float (&divisions)[kDivisionCount] = kClockDivisions;
// Fade-in time in seconds at position (fade-in value) x 31.
extern const float fadeTimeSeconds[kFadePoints];
// Gain of the fade-in at position progress x 31.
extern const float fadeCurve[kFadePoints];
// The two halves of the start-phase bag (lower and upper half of the cycle).
extern const float bagLower[kBagSize];
extern const float bagUpper[kBagSize];

} // namespace LfoTables

} // namespace orvik
