/*
 * Connects the phaser's parameters to its component. setParameter decodes the mode and mute and
 * sets smoother targets, and process turns those into modulated per-sample arrays for component_.
 * The wet value starts at 0, so the effect is skipped until wet is raised or modulated.
 */
#include "effects/ModuleFxPhaser.h"

#include "engine/common/ParamDecode.h"

namespace orvik {

// The component has no delay line; its buffers are eight block lengths long.
ModuleFxPhaser::ModuleFxPhaser() : ModuleFx(component_, 8, false) {
    addSmoothed(sFreq, kFreq, 0.0f);
    addSmoothed(sFeedback, kFeedback, 0.55f);
    addSmoothed(sSpread, kSpread, 0.5f);
    addSmoothed(sRate, kRate, 0.1f);
    addSmoothed(sDepth, kDepth, 0.9f);
    addSmoothed(sWet, kWet, 0.0f);
}

void ModuleFxPhaser::setParameter(int local, float value) {
    value = finiteOrZero(value);
    switch (local) {
    case kStages: stages_ = decodeItem1000(value, PhaserComponent::kModeCount); break;
    case kMute: mute_ = decodeSwitch(value); break;
    default:
        // Locals 1 to 6 map to smoothed values 0 to 5, for example kWet (6) to sWet (5). kMute
        // lies beyond that range and has its own case; other locals are ignored.
        if (local >= kFreq && local <= kWet)
            smoothed_[local - 1].setTarget(value);
        break;
    }
}

void ModuleFxPhaser::process(int n, float** buffers) {
    if (!buffers || !buffers[0] || !buffers[1] || !buffersReady())
        return;
    if (!shouldRun(sWet, mute_))
        return;
    runSmoothers(n);
    PhaserComponent::Controls controls{};
    controls.freq = modulated(sFreq, n);
    controls.fback = modulated(sFeedback, n);
    controls.rate = modulated(sRate, n);
    controls.spread = modulated(sSpread, n);
    controls.depth = modulated(sDepth, n);
    controls.wet = modulated(sWet, n);
    component_.process(n, sampleRate_, buffers[0], buffers[1], stages_, controls);
}

} // namespace orvik
