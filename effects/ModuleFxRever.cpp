/*
 * Connects the reverb's parameters to its component. setParameter decodes mode, sync, division and
 * mute and sets smoother targets, and process passes these with the modulated arrays, both sample
 * rates and the host tempo to component_. Wet starts at 0, so the effect stays skipped until wet
 * is raised or modulated.
 */
#include "effects/ModuleFxRever.h"

#include "effects/EffectTables.h"
#include "engine/common/ParamDecode.h"

namespace orvik {

ModuleFxRever::ModuleFxRever() : ModuleFx(component_, 1, true) {
    addSmoothed(sPretime, kPretime, 0.0f);
    addSmoothed(sDamp, kDamp, 0.15f);
    addSmoothed(sWide, kWide, 1.0f);
    addSmoothed(sDecay, kDecay, 0.635742f);
    addSmoothed(sColor, kColor, 0.65f);
    addSmoothed(sWet, kWet, 0.0f);
    reverbModeTable();
}

void ModuleFxRever::setParameter(int local, float value) {
    value = finiteOrZero(value);
    switch (local) {
    case kMode: mode_ = decodeItem1000(value, reverbModeCount); break;
    case kSync: sync_ = decodeSwitch(value); break;
    case kDivision: division_ = decodeItem1000(value, static_cast<int>(delaySyncTable.size())); break;
    case kMute: mute_ = decodeSwitch(value); break;
    default:
        // The smoothed index is the distance from kPretime, so the locals from kPretime to kWet
        // must run in the same order as the smoothed values.
        if (local >= kPretime && local <= kWet)
            smoothed_[local - kPretime].setTarget(value);
        break;
    }
}

void ModuleFxRever::process(int n, float** buffers) {
    if (!buffers || !buffers[0] || !buffers[1] || !buffersReady())
        return;
    // This has to come before the component runs: besides testing wet and mute, it notes that the
    // delay lines may hold sound, which decides whether there is anything to clear later.
    if (!shouldRun(sWet, mute_))
        return;
    runSmoothers(n);
    ComponentRever::Controls controls{};
    controls.pretime = modulated(sPretime, n);
    controls.damp = modulated(sDamp, n);
    controls.wide = modulated(sWide, n);
    controls.decay = modulated(sDecay, n);
    controls.color = modulated(sColor, n);
    controls.wet = modulated(sWet, n);
    component_.process(n, sampleRate_, engineRate(), hostTempo(), buffers[0], buffers[1], mode_, sync_, division_, controls);
}

} // namespace orvik
