#pragma once

#include "effects/Biquad.h"
#include "effects/CompressorDetector.h"
#include "effects/ModuleFx.h"

#include <array>

namespace orvik {

// A three-band compressor working both ways, driven by one amount: crossovers
// at 88.3 Hz and 2.5 kHz, and in each band an upward stage that lifts quiet
// passages and a downward stage that pulls loud ones towards a threshold.
class ModuleFxCompressor : public ModuleFx {
public:
    enum Local { kAmount = 0 };
    enum Band { kLow = 0, kMid = 1, kHigh = 2 };

    // The fixed settings of one band's two stages.
    struct BandSettings {
        float upInputGain;
        float upThreshold;
        float upAmountScale;
        float downOutputGain;
        float downThreshold;
        float downAmountScale;
        float smoothingMs;
        float releaseMs;
    };
    static const std::array<BandSettings, 3> bands;
    static constexpr float kLowCrossoverHz = 88.3f;
    static constexpr float kHighCrossoverHz = 2500.0f;

    ModuleFxCompressor();

    void setParameter(int local, float value) override;
    void process(int n, float** buffers) override;

    const CompressorDetector& detector(int band, bool upward) const { return detectors_[band * 2 + (upward ? 0 : 1)]; }

private:
    void processBlock(int n, float* left, float* right, const float* amount);
    void split(int n, const float* left, const float* right);

    Component component_;
    float* band_[3][2] = {};
    float* amount_ = nullptr;
    float* work_ = nullptr;
    // Low band: two low-passes; high band: two high-passes; mid band: two
    // high-passes at the low crossover and two low-passes at the high one.
    Biquad lowSplit_[2];
    Biquad highSplit_[2];
    Biquad midSplit_[4];
    CompressorDetector detectors_[6]; // per band: upward, downward
};

// The amount control (0..1) to the depth of both stages.
extern const std::array<float, 32> compressorAmountCurve;

} // namespace orvik
