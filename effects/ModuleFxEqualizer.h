#pragma once

#include "effects/Biquad.h"
#include "effects/ModuleFx.h"

#include <cstdint>

namespace orvik {

// The equalizer module contributes three chain stages instead of a process:
// stage 1 the three-band equalizer, stage 2 the fixed "warm" and "soft" tone
// sections, stage 3 the master output (volume, saturation curve, boost).
class ModuleFxEqualizer : public ModuleFx {
public:
    enum Local {
        kPower = 0,
        kWarm = 1,
        kSoft = 2,
        kBoost = 3,
        kLowFreq = 4,
        kLowQ = 5,
        kLowLevel = 6,
        kMidFreq = 7,
        kMidQ = 8,
        kMidLevel = 9,
        kHighFreq = 10,
        kHighQ = 11,
        kHighLevel = 12,
        kVolume = 13,
    };

    ModuleFxEqualizer();

    void setParameter(int local, float value) override;
    // The equalizer keeps no delay lines; clearing them (sound reset) leaves it alone.
    void clearDelayLines() override {}
    void processStage(int stage, int n, float** buffers) override;

    void equalizerStage(int n, float** buffers);
    void toneStage(int n, float** buffers);
    void outputStage(int n, float** buffers);

    int power() const { return power_; }
    int warm() const { return warm_; }
    int soft() const { return soft_; }
    int boost() const { return boost_; }

private:
    enum Smoothed {
        sLowFreq = 0, sLowQ, sLowLevel, sMidFreq, sMidQ, sMidLevel, sHighFreq, sHighQ, sHighLevel, sVolume, sCount
    };

    Component component_;
    // Decoded by setParameter and read by the block, both on the processing thread
    // (the core hands engine parameter changes to that thread).
    int32_t power_ = 0;
    int32_t warm_ = 0;
    int32_t soft_ = 0;
    int32_t boost_ = 0;

    Biquad low_, mid_, high_;
    Biquad warmHighPass_, warmShelf_;
    Biquad softPeak_, softLowPass_;
};

} // namespace orvik
