#pragma once

#include "engine/common/NoiseGenerator.h"
#include "engine/oscillators/OscillatorComponent.h"

namespace orvik {

// Noise mode: stereo pink noise mixed with the selected wave (wtmix fades from
// noise to wave; the unison width spreads the two noise sources apart).
class ComponentNoise : public OscillatorComponent {
public:
    ComponentNoise();
    void process(const OscillatorBlock& b);

private:
    // A white source through a three-pole pinking filter (an economy pink filter,
    // flat to within about half a dB above 10 Hz).
    //
    // Both are made per sample for 44.1 kHz: at twice that rate and more the same
    // white source would spread the same power over a wider band, leaving less of
    // it where it is heard, and the pinking poles would move up. Each value is
    // therefore held for `hold` samples, round(rate / 44.1 kHz), so that the noise
    // has the level per hertz and the slope it has at 44.1 kHz (at 48 kHz it is
    // made per sample as before).
    struct PinkSource {
        NoiseGenerator generator{1.2f * 5.820766e-11f}; // 1.2 x 2^-34
        float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
        float held = 0.0f;   // the value being held
        int32_t heldFor = 0; // samples it has been given out
        float next(int32_t hold);
        void reseed(uint32_t s2);
    };

    PinkSource left_;
    PinkSource right_;
};

// The resonant state-variable filter after the Noise mode, one per voice: low-
// or high-pass, four passes per sample.
class NoiseFilter {
public:
    struct Inputs {
        int n = 0;
        const float* inL = nullptr;
        const float* inR = nullptr;
        float* outL = nullptr;
        float* outR = nullptr;
        const float* cutoffSource = nullptr; // pitch (key-track on, note / 127) or ctrlA (off)
        const float* ctrlB = nullptr;
        const float* wtmix = nullptr;
        bool keyTrack = true;
        bool highPassTarget = false;   // ctrlA's target above 0.5 (key-track on)
        float firstOffset = 0.0f;      // semitones of the first unison voice
        const int32_t* retrig = nullptr; // only when the phase value is not 0
        const float* noteFrequency = nullptr; // 128 entries, Hz
        float sampleRate = 44100.0f;
        float* cutoff = nullptr;       // work buffers of n floats
        float* damping = nullptr;
    };

    void process(const Inputs& in);
    void reset();

private:
    struct Channel {
        float low = 0.0f, band = 0.0f, high = 0.0f, temp = 0.0f;
        float run(float x, float coef, float q, bool highPass);
    };
    Channel left_;
    Channel right_;
};

} // namespace orvik
