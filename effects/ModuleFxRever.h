#pragma once

#include "effects/ComponentRever.h"
#include "effects/ModuleFx.h"

#include <cstdint>

namespace orvik {

// The reverb module: seven modes from the mode table, free or synced
// pre-delay, decay, damping, colour, width and wet.
class ModuleFxRever : public ModuleFx {
public:
    enum Local {
        kMode = 0,
        kSync = 1,
        kDivision = 2,
        kPretime = 3,
        kDamp = 4,
        kWide = 5,
        kDecay = 6,
        kColor = 7,
        kWet = 8,
        kMute = 9,
    };

    // Parses the mode table if no engine has yet, so no block ever parses it.
    ModuleFxRever();

    void setParameter(int local, float value) override;
    void process(int n, float** buffers) override;

    int mode() const { return mode_; }
    int sync() const { return sync_; }
    int division() const { return division_; }
    int mute() const { return mute_; }
    const ComponentRever& component() const { return component_; }

private:
    enum Smoothed { sPretime = 0, sDamp, sWide, sDecay, sColor, sWet, sCount };

    // Decoded by setParameter and read by the block, both on the processing thread
    // (the core hands engine parameter changes to that thread).
    int32_t mode_ = 0;
    int32_t sync_ = 0;
    int32_t division_ = 7;
    int32_t mute_ = 0;
    ComponentRever component_;
};

} // namespace orvik
