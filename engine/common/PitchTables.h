#pragma once

#include <array>
#include <memory>

namespace orvik {

// The pitch tables of one engine, rebuilt on every sample-rate change. Kept per
// engine (not per process) so that two instances at different rates in one
// process both play in tune.
class PitchTables {
public:
    static constexpr int kFineStepsPerNote = 1280;
    static constexpr int kFinePitchSize = 128 * kFineStepsPerNote; // 163,840
    static constexpr float kCyclePoints = 4096.0f;                 // phase units per cycle

    PitchTables();

    // Fills noteIncrement and finePitch for the rate and stores the three rate values.
    void build(float sampleRate);

    float sampleRate() const { return sampleRate_; }
    float invSampleRate() const { return invSampleRate_; }
    float rateRatio() const { return rateRatio_; } // 44100 / sampleRate

    // Hz of MIDI note n (0-127), 440 Hz at note 69.
    const std::array<float, 128>& noteFrequency() const { return noteFrequency_; }
    // Phase increment per sample of note n: {increment, increment[n + 1] - increment[n]}.
    const std::array<std::array<float, 2>, 128>& noteIncrement() const { return noteIncrement_; }
    // Increment per sample in 1/1280-semitone steps from note 0.
    const float* finePitch() const { return finePitch_.get(); }

private:
    float sampleRate_ = 44100.0f;
    float invSampleRate_ = 1.0f / 44100.0f;
    float rateRatio_ = 1.0f;
    std::array<float, 128> noteFrequency_{};
    std::array<std::array<float, 2>, 128> noteIncrement_{};
    std::unique_ptr<float[]> finePitch_;
};

} // namespace orvik
