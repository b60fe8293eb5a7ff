#pragma once

#include "effects/ModuleFx.h"
#include "effects/ShaperComponent.h"

#include <cstdint>

namespace orvik {

// The distortion effect: band filters, one of the transfer shapes, a crusher
// and the dry/wet mix, optionally on an 8x stream.
class ModuleFxShaper : public ModuleFx {
public:
    enum Local {
        kMode = 0,
        kBand = 1,
        kHq = 2,
        kDrive = 3,
        kBit = 4,
        kRate = 5,
        kHicut = 6,
        kLowcut = 7,
        kWet = 8,
        kMute = 9,
    };

    ModuleFxShaper();

    void setParameter(int local, float value) override;
    void process(int n, float** buffers) override;

    int mode() const { return mode_; }
    int band() const { return band_; }
    int hq() const { return hq_; }
    int mute() const { return mute_; }
    const ShaperComponent& component() const { return component_; }

private:
    enum Smoothed { sDrive = 0, sBit, sRate, sHicut, sLowcut, sWet, sCount };

    // Decoded by setParameter and read by the block, both on the processing thread
    // (the core hands engine parameter changes to that thread).
    int32_t mode_ = 0;
    int32_t band_ = 0;
    int32_t hq_ = 0;
    int32_t mute_ = 0;
    ShaperComponent component_;
};

} // namespace orvik
