#include "engine/common/PitchTables.h"

#include <cmath>

namespace orvik {

PitchTables::PitchTables() : finePitch_(new float[kFinePitchSize]) {
    for (int n = 0; n < 128; ++n) {
        const float exponent = static_cast<float>(n - 69) * 0.083333336f;
        noteFrequency_[n] = 440.0f * static_cast<float>(std::pow(2.0, static_cast<double>(exponent)));
    }
    build(44100.0f);
}

void PitchTables::build(float sampleRate) {
    if (!(sampleRate > 0.0f) || !std::isfinite(sampleRate))
        return;
    sampleRate_ = sampleRate;
    invSampleRate_ = 1.0f / sampleRate;
    rateRatio_ = invSampleRate_ * 44100.0f;
    for (int n = 0; n < 128; ++n)
        noteIncrement_[n][0] = invSampleRate_ * noteFrequency_[n] * kCyclePoints;
    for (int n = 0; n < 127; ++n)
        noteIncrement_[n][1] = noteIncrement_[n + 1][0] - noteIncrement_[n][0];
    noteIncrement_[127][1] = 0.0f;
    for (int i = 0; i < kFinePitchSize; ++i) {
        const double semis = (static_cast<double>(i) / kFineStepsPerNote - 69.0) / 12.0;
        finePitch_[i] = static_cast<float>(invSampleRate_ * std::pow(2.0, semis) * 440.0 * kCyclePoints);
    }
}

} // namespace orvik
