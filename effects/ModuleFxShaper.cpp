/*
 * Stores parameter changes as decoded switch values or smoother targets, then distorts a stereo
 * buffer in place. Each process call cuts the buffer into pieces, advances the smoothers by a
 * piece's length, gathers the modulated controls and passes both to the component. The mode and
 * switches are read straight from their fields, so a change applies from the next call without a
 * ramp.
 */
#include "effects/ModuleFxShaper.h"

#include "engine/common/ParamDecode.h"

#include <algorithm>

namespace orvik {

ModuleFxShaper::ModuleFxShaper() : ModuleFx(component_, ShaperComponent::kOversampling, false) {
    addSmoothed(sDrive, kDrive, 0.0f);
    addSmoothed(sBit, kBit, 1.0f);
    addSmoothed(sRate, kRate, 1.0f);
    addSmoothed(sHicut, kHicut, 1.0f);
    addSmoothed(sLowcut, kLowcut, 0.0f);
    addSmoothed(sWet, kWet, 0.0f);
}

void ModuleFxShaper::setParameter(int local, float value) {
    value = finiteOrZero(value);
    switch (local) {
    // Codes past the list's items select the further shapes; beyond them the last.
    case kMode: mode_ = decodeItem1000(value, ShaperComponent::kModeCount); break;
    case kBand: band_ = decodeSwitch(value); break;
    case kHq: hq_ = decodeSwitch(value); break;
    case kMute: mute_ = decodeSwitch(value); break;
    default:
        // The Smoothed slots follow the order of kDrive to kWet, so the difference is the slot:
        // kHicut gives 6 - 3 = 3, which is sHicut. Reordering either enum breaks this.
        if (local >= kDrive && local <= kWet)
            smoothed_[local - kDrive].setTarget(value);
        break;
    }
}

void ModuleFxShaper::process(int n, float** buffers) {
    if (!buffers || !buffers[0] || !buffers[1] || !buffersReady() || n <= 0)
        return;
    if (!shouldRun(sWet, mute_))
        return;
    // The component's buffers hold one block at most; a longer call runs in pieces.
    const int most = std::max(1, component_.blockSize);
    // With a block size of 128, n = 300 runs as 128, 128 and 44. The floor of 1 on the step keeps
    // the loop moving if the block size is 0.
    for (int offset = 0; offset < n; offset += most) {
        const int len = std::min(most, n - offset);
        runSmoothers(len);
        ShaperComponent::Controls controls{};
        controls.drive = modulated(sDrive, len);
        controls.bit = modulated(sBit, len);
        controls.rate = modulated(sRate, len);
        controls.hicut = modulated(sHicut, len);
        controls.lowcut = modulated(sLowcut, len);
        controls.wet = modulated(sWet, len);
        component_.process(len, sampleRate_, engineRate(), buffers[0] + offset, buffers[1] + offset, mode_, band_,
                           hq_, controls);
    }
}

} // namespace orvik
