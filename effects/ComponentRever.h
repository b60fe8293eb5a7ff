#pragma once

#include "effects/Biquad.h"
#include "effects/ReverbModeTable.h"
#include "engine/common/Component.h"
#include "engine/common/NoiseGenerator.h"

#include <cstdint>

namespace orvik {

// A slow random LFO: straight lines between random points in 0..1.
struct ReverbRandomLfo {
    NoiseGenerator noise{NoiseGenerator::kScaleHalf};
    float phase = 0.0f;
    float increment = 0.1f;
    float start = 0.0f;
    float slope = 0.0f;
    float value = 0.0f;

    void step() {
        phase += increment;
        if (phase > 1.0f) {
            phase -= 1.0f;
            start = value;
            slope = (noise.next() + 0.5f) - start;
        }
        value = phase * slope + start;
    }
};

// The state of one reverb line; its buffer is the component's matching pointer.
struct ReverbDelayLine {
    int32_t writePosition = 0;
    int32_t length = 0;
    float lastOutput = 0.0f;
};

// The reverb's DSP: colour filter, pre-delay, early taps and diffusers feeding a
// figure-eight tank of two cross-coupled branches (all-pass, modulated delay,
// damping, decay, all-pass, modulated delay), tapped for a stereo output that
// passes two peaking sections, a width control and the wet mix. Every length of
// a mode is given at a 29761 Hz reference rate and scaled to the running rate.
class ComponentRever : public Component {
public:
    enum Line {
        kPreDelay = 0,
        kTap0 = 1,       // 6 early taps
        kDiffuser0 = 7,  // 6 diffusers
        kAllpassL0 = 13,
        kAllpassL1,
        kAllpassR0,
        kAllpassR1,
        kDelayL0,
        kDelayL1,
        kDelayR0,
        kDelayR1,
        kOutL0 = 21, // 7 left output taps
        kOutR0 = 28, // 7 right output taps
        kLineCount = 35
    };
    static constexpr float kPreDelaySeconds = 32.0f;

    // The per-sample controls, each n values 0..1 after the matrix.
    struct Controls {
        const float* pretime;
        const float* damp;
        const float* wide;
        const float* decay;
        const float* color;
        const float* wet;
    };

    ComponentRever();

    // engineRate is the engine's sample rate (S); tempo the last positive host tempo.
    void process(int n, float sampleRate, float engineRate, float tempo, float* left, float* right, int mode,
                 int sync, int division, const Controls& controls);

    // Copies mode `mode` of the parsed table into the record; an unknown mode
    // leaves the record as it was.
    void loadReverbMode(int mode);

    const ReverbModeRecord& record() const { return record_; }
    int currentMode() const { return currentMode_; }
    const ReverbDelayLine& lineState(int line) const { return state_[line]; }

private:
    float plainRead(int line, int delay);
    float cubicRead(int line, float delay);
    void write(int line, float x);
    float allpass(int line, int delay, float g, float input);
    // Seven taps of the tank's six points, each through its own line: source, delay, gain.
    float outputTaps(int firstLine, const float (&rows)[7][3], float scale);
    void updateColour(float col, float invRate);

    float* buffers_[kLineCount] = {};
    ReverbRandomLfo lfo_[4];
    float lowCoef_ = 1.0f, lowState_ = 0.0f;
    float highCoef_ = 1.0f, highState_ = 0.0f;
    float dampCoef_ = 1.0f, dampLeft_ = 0.0f, dampRight_ = 0.0f;
    ReverbDelayLine state_[kLineCount];
    Biquad notch_[2];
    float tapSource_[6] = {};
    float leftEnd_ = 0.0f, rightEnd_ = 0.0f;
    int32_t currentMode_ = -1;
    ReverbModeRecord record_;
    float lastColour_ = -1.0f, lastColourRate_ = 0.0f;
};

} // namespace orvik
