#pragma once

#include "engine/oscillators/FmDepthGlide.h"
#include "engine/oscillators/OscillatorComponent.h"

namespace orvik {

// HardFM mode, run at twice the sample rate: the selected wave phase-modulated by
// itself (blended with the next wave of the list by wtmix) at one of eleven
// harmonic ratios chosen by ctrlB; ctrlA is the depth, limited per wave and pitch
// so that high notes stay clean.
class ComponentHardFm : public OscillatorComponent {
public:
    ComponentHardFm();
    void process(const OscillatorBlock& b);

    static constexpr int kRatios = 11;
    static constexpr int kDepthColumns = 9;
    static constexpr int kWaves = 49;
    // Modulator ratios in semitones (1/2, 2/3, 1, 4/3, 3/2, 2, 5/2, 3, 4, 5, 6).
    static const float HardFmRatioTable[kRatios];
    // The largest depth of each wave at notes r x 127 / 8 (r = 0..8).
    static const float HardFmDepthTable[kWaves][kDepthColumns];

    // Depth limit at a note position 0..127, linear between columns, of a wave
    // blended with the next one by mix.
    static float depthLimit(int wave, int nextWave, float mix, float note);

private:
    FmReader modulators1_[OscillatorTables::maxUnison];
    FmReader carriers_[OscillatorTables::maxUnison];
    FmReader modulators2_[OscillatorTables::maxUnison];
    float pitchState_ = 0.0f;
    FmDepthGlide glide_;

    // Twice the block length each.
    float* upCtrlA_ = nullptr;
    float* upCtrlB_ = nullptr;
    float* upWtmix_ = nullptr;
    float* upPitch_ = nullptr;
    float* upRetrig_ = nullptr; // int32 flags
    float* modPitch_ = nullptr;
    float* modulation_ = nullptr;
    // pitch_ holds the carrier pitch, scratch_ the second modulator and then the
    // carrier output; left and right accumulate at the doubled rate first.
};

} // namespace orvik
