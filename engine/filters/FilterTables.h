#pragma once

#include "engine/common/EngineDsp.h"

#include <cstddef>

namespace orvik {

// Tables of the ladder (Veroziza, Zadiv) and state-variable (Razeroz) filter
// models. Cutoff tables have 120 points, one per semitone-sized step of the
// cutoff control; the coefficient tables have 32 points over the cutoff or the
// resonance. All coefficients are tuned for 44100 Hz.

inline constexpr std::size_t kFilterCutoffPoints = 120;
inline constexpr std::size_t kFilterCurvePoints = 32;

// Built once on first use (function-local statics, thread-safe initialisation).
const float* ladderCutoffTable();
const float* razerozCutoffTable();

// The cutoff coefficient g of the ladder models (Veroziza, Zadiv) or of the
// state-variable ones (Razeroz, Dizeroz) for a cutoff control 0..1 at a rate
// whose cutoffRateScale is `scale`: the table's value scaled, and held at the
// table's top (its value at 44.1 kHz for cutoff 1) at lower rates.
float ladderCutoff(float cutoff, float scale);
float razerozCutoff(float cutoff, float scale);

extern const float kVerozizaResonance[kFilterCurvePoints];
extern const float kVerozizaLowpassGain[kFilterCurvePoints];
extern const float kVerozizaBandpassGain[kFilterCurvePoints];
extern const float kZadivResonance[kFilterCurvePoints];
extern const float kRazerozDamping[kFilterCurvePoints];

// Linear table read at a control value: clamp to 0..1, position v × (size − 1).
// The last point is read exactly at v = 1, nothing past the table.
inline float readFilterTable(const float* table, std::size_t size, float v)
{
    if (!(v > 0.0f)) {
        v = 0.0f;
    }
    if (v > 1.0f) {
        v = 1.0f;
    }
    const float pos = v * static_cast<float>(size - 1);
    std::size_t i = static_cast<std::size_t>(pos);
    if (i >= size - 1) {
        return table[size - 1];
    }
    const float f = pos - static_cast<float>(i);
    return table[i + 1] * f + table[i] * (1.0f - f);
}

} // namespace orvik
