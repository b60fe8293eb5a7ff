#pragma once

#include "effects/SvfStage.h"
#include "engine/common/Component.h"

#include <array>
#include <cstdint>

namespace orvik {

// Delay curve of the chorus's delay control, read at the control value.
extern const std::array<float, 32> chorusDelayCurve;
// Stereo offset of the right LFO and modulation depth, read per sample.
extern const std::array<float, 32> chorusWideCurve;
extern const std::array<float, 32> chorusDepthCurve;

// The chorus's DSP: input low-pass and high-pass, eight modulated lines used as
// four voice pairs, and the wet/dry mix. Modes 0-3 run one to four voices on one
// LFO, modes 4 and 5 give each voice an LFO of its own at related rates, mode 6
// is a two-line-per-side chorus with a triangle LFO and a tone filter on the wet signal.
class ChorusComponent : public Component {
public:
    static constexpr int kModeCount = 7;
    static constexpr int kVoices = 4;
    static constexpr float kLineSeconds = 0.1f;

    // The per-sample controls, each n values after the matrix.
    struct Controls {
        const float* delay;
        const float* fback;
        const float* rate;
        const float* depth;
        const float* wide;
        const float* hicut;
        const float* lowcut;
        const float* wet;
    };

    ChorusComponent();

    // sampleRate is the module's rate (filters and lines), engineRate the engine's
    // (LFO rates and delay times).
    void process(int n, float sampleRate, float engineRate, float* left, float* right, int mode,
                 const Controls& controls);

    float sharedPhase() const { return sharedPhase_; }
    float voicePhase(int voice) const { return voicePhase_[voice]; }

private:
    struct Line {
        int32_t write = 0;
        int32_t length = 0;
    };

    float read(int line, float distance) const;
    void write(int line, float x);
    // One voice of modes 0-5: reads its pair of lines at the two distances, adds the
    // reads to the running wet sums and feeds the sums back with the input.
    void tapVoice(int voice, float distanceL, float distanceR, float g, float inL, float inR, float& wL, float& wR);

    // Lines 2v (left) and 2v + 1 (right) belong to voice v; owned by the pool.
    float* lines_[2 * kVoices] = {};
    Line state_[2 * kVoices];
    float* filteredLeft_ = nullptr;
    float* filteredRight_ = nullptr;
    float* work_ = nullptr;

    SvfStage lowPass_;
    SvfStage highPass_;
    float sharedPhase_ = 0.0f;
    float voicePhase_[kVoices] = {}; // voice 0's phase is also the triangle LFO of mode 6
    float toneLeft_ = 0.0f;
    float toneRight_ = 0.0f;
    float toneCoef_ = 1.0f;
};

} // namespace orvik
