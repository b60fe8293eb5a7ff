#pragma once

#include "engine/common/EngineDsp.h"

#include <cstddef>

namespace orvik {

inline constexpr std::size_t kEnvelopeTablePoints = 32;

// Stage time over the normalised time control: 44 × T(v) seconds.
extern const float kEnvelopeTimeTable[kEnvelopeTablePoints];
inline constexpr float kEnvelopeMaxSeconds = 44.0f;

// Curves over the stage phase, 0 → 1 (the Exp1 fast table falls 1 → 0).
extern const float kAttackExpCurve[kEnvelopeTablePoints];
extern const float kAttackPowCurve[kEnvelopeTablePoints];
extern const float kDecayExp2Curve[kEnvelopeTablePoints];
extern const float kDecayPowCurve[kEnvelopeTablePoints];
extern const float kDecayExp1MainCurve[kEnvelopeTablePoints];
extern const float kDecayExp1FastCurve[kEnvelopeTablePoints];
extern const float kSlopeExpCurve[kEnvelopeTablePoints];
extern const float kSlopePowCurve[kEnvelopeTablePoints];
extern const float kReleaseExp2Curve[kEnvelopeTablePoints];
extern const float kReleasePowCurve[kEnvelopeTablePoints];
extern const float kReleaseExp1Curve[kEnvelopeTablePoints];

// Reads a 32-point curve at x × 31; the neighbour of the last point is point 0
// (weight 0 at x = 1).
inline float readEnvelopeCurve(const float* table, float x)
{
    return readWrapped(table, static_cast<int>(kEnvelopeTablePoints), x);
}

// readEnvelopeCurve as the stage loops call it: the same value, the common case
// (0 <= x < 1, so no wrap to point 0) without the range checks.
inline float readEnvelopeCurveInStage(const float* table, float x)
{
    const float p = x * static_cast<float>(kEnvelopeTablePoints - 1);
    const int k = static_cast<int>(p);
    if (static_cast<unsigned>(k) >= kEnvelopeTablePoints - 1) {
        return readEnvelopeCurve(table, x);
    }
    return table[k] + (table[k + 1] - table[k]) * (p - static_cast<float>(k));
}

// Stage time in seconds for a time control v (clamped to 0..1).
float envelopeStageSeconds(float v);

// Phase increment per sample of a stage: 1 / (sampleRate × seconds + 1); 1 for a time of 0.
float envelopeRate(float v, float sampleRate);

} // namespace orvik
