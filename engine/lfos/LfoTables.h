#pragma once

namespace orvik {

// The LFOs' constant tables. All are read with readWrapped (linear interpolation,
// the neighbour of the last point being the first).
namespace LfoTables {

inline constexpr int kFreeRatePoints = 12;
inline constexpr int kDivisionCount = 21;
inline constexpr int kFadePoints = 32;
inline constexpr int kFormCount = 52;
inline constexpr int kBagSize = 8;

// Free rate in Hz at position (rate value) x 11.
extern const float freeRateHz[kFreeRatePoints];
// Beat lengths of the synced divisions "16/1" .. "1/64": 240 x the note value, so
// that rate = tempo / entry Hz.
extern const float divisions[kDivisionCount];
// Fade-in time in seconds at position (fade-in value) x 31.
extern const float fadeTimeSeconds[kFadePoints];
// Gain of the fade-in at position progress x 31.
extern const float fadeCurve[kFadePoints];
// The two halves of the start-phase bag (lower and upper half of the cycle).
extern const float bagLower[kBagSize];
extern const float bagUpper[kBagSize];

} // namespace LfoTables

} // namespace orvik
