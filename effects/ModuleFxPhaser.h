#pragma once

#include "effects/ModuleFx.h"
#include "effects/PhaserComponent.h"

#include <cstdint>

namespace orvik {

// The phaser module: six all-pass phaser modes and three vowel modes, with
// sweep position, feedback, stereo spread, LFO rate, depth and wet mix.
class ModuleFxPhaser : public ModuleFx {
public:
    enum Local {
        kStages = 0,
        kFreq = 1,
        kFeedback = 2,
        kSpread = 3,
        kRate = 4,
        kDepth = 5,
        kWet = 6,
        kMute = 7,
    };

    ModuleFxPhaser();

    void setParameter(int local, float value) override;
    void process(int n, float** buffers) override;

    int stages() const { return stages_; }
    int mute() const { return mute_; }
    const PhaserComponent& component() const { return component_; }

private:
    // Smoothed value k belongs to local k + 1.
    enum Smoothed { sFreq = 0, sFeedback, sSpread, sRate, sDepth, sWet, sCount };

    // Decoded by setParameter and read by the block, both on the processing thread
    // (the core hands engine parameter changes to that thread).
    int32_t stages_ = 3;
    int32_t mute_ = 0;
    PhaserComponent component_;
};

} // namespace orvik
