#pragma once

#include "effects/ChorusComponent.h"
#include "effects/ModuleFx.h"

#include <cstdint>

namespace orvik {

// The chorus module: seven modes of modulated voices on the chain's stereo
// buffers, with delay, feedback, rate, depth, width, input filters and wet mix.
class ModuleFxChorus : public ModuleFx {
public:
    enum Local {
        kMode = 0,
        kDelay = 1,
        kFeedback = 2,
        kRate = 3,
        kDepth = 4,
        kWide = 5,
        kHicut = 6,
        kLowcut = 7,
        kWet = 8,
        kMute = 9,
    };

    ModuleFxChorus();

    void setParameter(int local, float value) override;
    void process(int n, float** buffers) override;

    int mode() const { return mode_; }
    int mute() const { return mute_; }
    const ChorusComponent& component() const { return component_; }

private:
    // Smoothed value k belongs to local k + 1.
    enum Smoothed { sDelay = 0, sFeedback, sRate, sDepth, sWide, sHicut, sLowcut, sWet, sCount };

    // Decoded by setParameter and read by the block, both on the processing thread
    // (the core hands engine parameter changes to that thread).
    int32_t mode_ = 0;
    int32_t mute_ = 0;
    ChorusComponent component_;
};

} // namespace orvik
