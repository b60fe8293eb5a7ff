/*
 * Turns the chorus settings into per-sample controls for the component that makes the sound.
 * setParameter stores mode and mute at once and gives the other values smoother targets. process
 * renders the smoothers, takes each value through modulated and hands the arrays to component_
 * with the stereo pair.
 */
#include "effects/ModuleFxChorus.h"

#include "effects/EffectTables.h"
#include "engine/common/ParamDecode.h"

namespace orvik {

ModuleFxChorus::ModuleFxChorus() : ModuleFx(component_, 1, true) {
    addSmoothed(sDelay, kDelay, 0.5f);
    addSmoothed(sFeedback, kFeedback, 0.5f);
    addSmoothed(sRate, kRate, 0.5f);
    addSmoothed(sDepth, kDepth, 0.5f);
    addSmoothed(sWide, kWide, 0.5f);
    addSmoothed(sHicut, kHicut, 0.0f);
    addSmoothed(sLowcut, kLowcut, 1.0f);
    addSmoothed(sWet, kWet, 1.0f);
}

void ModuleFxChorus::setParameter(int local, float value) {
    value = finiteOrZero(value);
    switch (local) {
    case kMode: mode_ = decodeItem1000(value, ChorusComponent::kModeCount); break;
    case kMute: mute_ = decodeSwitch(value); break;
    case kDelay: smoothed_[sDelay].setTarget(wrappedRead(chorusDelayCurve, value)); break;
    default:
        // Locals 2 to 8 go to smoothed values 1 to 7, for example kWet (8) to sWet (7), so the two
        // enums must keep the same order. kDelay has its own case because its target is first read
        // from chorusDelayCurve.
        if (local > kDelay && local <= kWet)
            smoothed_[local - 1].setTarget(value);
        break;
    }
}

void ModuleFxChorus::process(int n, float** buffers) {
    if (!buffers || !buffers[0] || !buffers[1] || !buffersReady())
        return;
    // A skipped block leaves the buffers as they came and does not advance the smoothers.
    if (!shouldRun(sWet, mute_))
        return;
    runSmoothers(n);
    ChorusComponent::Controls controls{};
    controls.delay = modulated(sDelay, n);
    controls.fback = modulated(sFeedback, n);
    controls.rate = modulated(sRate, n);
    controls.depth = modulated(sDepth, n);
    controls.wide = modulated(sWide, n);
    controls.hicut = modulated(sHicut, n);
    controls.lowcut = modulated(sLowcut, n);
    controls.wet = modulated(sWet, n);
    component_.process(n, sampleRate_, engineRate(), buffers[0], buffers[1], mode_, controls);
}

} // namespace orvik
