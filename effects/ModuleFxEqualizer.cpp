/*
 * Supplies three separate chain stages, picked by number in processStage, that change the stereo
 * buffers in place. The first runs three controllable filters in series, the second adds fixed
 * tone filters, and the third applies volume, saturation and an optional doubling. setParameter
 * feeds them all through switches and smoother targets. Only the first stage depends on power_, so
 * tone and output still run when the equalizer is off.
 */
#include "effects/ModuleFxEqualizer.h"

#include "effects/EffectTables.h"
#include "effects/FlushToZero.h"
#include "engine/common/ParamDecode.h"

namespace orvik {

namespace {

// The output curve read with the clamped table interpolation: linear in the
// middle, bending to +-1 at both ends. Per sample, since the chain buffers are
// the host's and must not be touched past n.
float saturate(float x) {
    const int last = static_cast<int>(outputSaturationCurve.size()) - 1;
    // Written as a negated test so that NaN also lands on the first entry instead of reaching the
    // index conversion below.
    if (!(x > 0.0f))
        return outputSaturationCurve[0];
    if (x >= 1.0f)
        return outputSaturationCurve[last];
    // Here x lies strictly between 0 and 1, so k + 1 stays within the table. If last were 4, x =
    // 0.6 would give p = 2.4 and blend 0.4 of entry 3 with 0.6 of entry 2.
    const float p = x * static_cast<float>(last);
    const int k = static_cast<int>(p);
    const float f = p - static_cast<float>(k);
    return outputSaturationCurve[k + 1] * f + outputSaturationCurve[k] * (1.0f - f);
}

} // namespace

ModuleFxEqualizer::ModuleFxEqualizer() : ModuleFx(component_, 8, false) {
    addSmoothed(sLowFreq, kLowFreq, 0.25f);
    addSmoothed(sLowQ, kLowQ, 0.0f);
    addSmoothed(sLowLevel, kLowLevel, 0.0f);
    addSmoothed(sMidFreq, kMidFreq, 0.5f);
    addSmoothed(sMidQ, kMidQ, 0.0f);
    addSmoothed(sMidLevel, kMidLevel, 0.0f);
    addSmoothed(sHighFreq, kHighFreq, 0.75f);
    addSmoothed(sHighQ, kHighQ, 0.0f);
    addSmoothed(sHighLevel, kHighLevel, 0.0f);
    addSmoothed(sVolume, kVolume, 0.0f);
}

void ModuleFxEqualizer::setParameter(int local, float value) {
    value = finiteOrZero(value);
    switch (local) {
    case kPower: power_ = decodeSwitch(value); break;
    case kWarm: warm_ = decodeSwitch(value); break;
    case kSoft: soft_ = decodeSwitch(value); break;
    case kBoost: boost_ = decodeSwitch(value); break;
    default:
        // Locals 4 to 13 map to smoothed values 0 to 9, for example kMidFreq (7) to sMidFreq (3).
        // Both enums must keep the same order.
        if (local >= kLowFreq && local <= kVolume)
            smoothed_[local - kLowFreq].setTarget(value);
        break;
    }
}

void ModuleFxEqualizer::processStage(int stage, int n, float** buffers) {
    switch (stage) {
    case 1: equalizerStage(n, buffers); break;
    case 2: toneStage(n, buffers); break;
    case 3: outputStage(n, buffers); break;
    default: break;
    }
}

void ModuleFxEqualizer::equalizerStage(int n, float** buffers) {
    if (!power_ || !buffers || !buffersReady())
        return;
    enableFlushToZero();
    // Covers the nine band values and leaves out sVolume, which outputStage renders itself;
    // rendering it here too would advance it twice per block. With the power off none of these
    // nine advance.
    for (int i = sLowFreq; i <= sHighLevel; ++i)
        runSmoother(i, n);
    const float* lowF = modulated(sLowFreq, n);
    const float* lowQ = modulated(sLowQ, n);
    const float* lowG = modulated(sLowLevel, n);
    const float* midF = modulated(sMidFreq, n);
    const float* midQ = modulated(sMidQ, n);
    const float* midG = modulated(sMidLevel, n);
    const float* highF = modulated(sHighFreq, n);
    const float* highQ = modulated(sHighQ, n);
    const float* highG = modulated(sHighLevel, n);
    // The three filters work one after another on the same buffers, so each receives the result of
    // the one before.
    low_.processControls(n, sampleRate_, Biquad::LowShelf, lowF, lowQ, lowG, 0, buffers[0], buffers[1]);
    mid_.processControls(n, sampleRate_, Biquad::Peaking, midF, midQ, midG, 0, buffers[0], buffers[1]);
    high_.processControls(n, sampleRate_, Biquad::HighShelf, highF, highQ, highG, 0, buffers[0], buffers[1]);
}

void ModuleFxEqualizer::toneStage(int n, float** buffers) {
    // No buffersReady() check is needed: this stage uses neither smoothed values nor buffers from
    // the component.
    if (!buffers)
        return;
    enableFlushToZero();
    // Fixed sections: they redesign only when the sample rate changes.
    if (warm_) {
        warmHighPass_.process(n, sampleRate_, Biquad::HighPass, 5.0f, 0.230229f, 0.0f, 0, buffers[0], buffers[1]);
        warmShelf_.process(n, sampleRate_, Biquad::LowShelf, 68.1522f, 0.235622f, 7.75416f, 0, buffers[0],
                           buffers[1]);
    }
    if (soft_) {
        softPeak_.process(n, sampleRate_, Biquad::Peaking, 15657.9f, 0.376178f, 1.17119f, 0, buffers[0], buffers[1]);
        softLowPass_.process(n, sampleRate_, Biquad::LowPass, 18848.2f, 0.230229f, 0.0f, 0, buffers[0],
                             buffers[1]);
    }
}

void ModuleFxEqualizer::outputStage(int n, float** buffers) {
    if (!buffers || !buffersReady())
        return;
    enableFlushToZero();
    runSmoother(sVolume, n);
    const float* vol = modulated(sVolume, n);
    // The curve's centre is at 0.5, so silence or a volume of 0 reads the middle of the table. At
    // a volume of 1 a sample of 2.5 gives 0.2 * 2.5 + 0.5 = 1 and reaches the upper end.
    for (float* side : {buffers[0], buffers[1]})
        for (int i = 0; i < n; ++i)
            side[i] = saturate(0.2f * side[i] * vol[i] + 0.5f);
    // Doubling comes after the curve, so it raises the level without more saturation, and the
    // output can then reach 2 in either direction.
    if (boost_) {
        for (int i = 0; i < n; ++i) {
            buffers[0][i] *= 2.0f;
            buffers[1][i] *= 2.0f;
        }
    }
}

} // namespace orvik
