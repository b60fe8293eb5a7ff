#pragma once

#include <array>
#include <memory>

namespace orvik {

// The pitch tables of one engine, rebuilt on every sample-rate change. Kept per
// engine (not per process) so that two instances at different rates in one
// process both play in tune; the large fine-pitch table of a rate is computed once
// per process and shared by every engine at that rate (it depends on nothing else).
class PitchTables {
public:
    static constexpr int kFineStepsPerNote = 1280;
    static constexpr int kFinePitchSize = 128 * kFineStepsPerNote; // 163,840
    static constexpr float kCyclePoints = 4096.0f;                 // phase units per cycle

    // Built for 44.1 kHz.
    PitchTables();
    // Holds no fine-pitch table until the first build (an engine builds for its
    // rate before it renders).
    struct Unbuilt {};
    explicit PitchTables(Unbuilt);

    // Fills noteIncrement and finePitch for the rate and stores the three rate values.
    // Not on the audio thread: a rate no engine has used yet is computed here.
    void build(float sampleRate);

    float sampleRate() const { return sampleRate_; }
    float invSampleRate() const { return invSampleRate_; }
    float rateRatio() const { return rateRatio_; } // 44100 / sampleRate

    // Hz of MIDI note n (0-127), 440 Hz at note 69.
    const std::array<float, 128>& noteFrequency() const { return noteFrequency_; }
    // Phase increment per sample of note n: {increment, increment[n + 1] - increment[n]}.
    const std::array<std::array<float, 2>, 128>& noteIncrement() const { return noteIncrement_; }
    // Increment per sample in 1/1280-semitone steps from note 0 (null before a build).
    const float* finePitch() const { return finePitch_.get(); }

private:
    // The rate values and the note increments.
    void setRate(float sampleRate);

    float sampleRate_ = 44100.0f;
    float invSampleRate_ = 1.0f / 44100.0f;
    float rateRatio_ = 1.0f;
    std::array<float, 128> noteFrequency_{};
    std::array<std::array<float, 2>, 128> noteIncrement_{};
    std::shared_ptr<const float[]> finePitch_; // shared, read-only
};

} // namespace orvik
