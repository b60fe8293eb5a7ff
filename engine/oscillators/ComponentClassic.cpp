/*
 * Picks one of three reader kernels for the block and renders all unison copies with it, so the
 * choice costs nothing per sample.
 */
#include "engine/oscillators/ComponentClassic.h"

#include "engine/oscillators/ReaderKernels.h"

namespace orvik {

void ComponentClassic::process(const OscillatorBlock& b, int kernel) {
    switch (kernel) {
    case kSaw: {
        SawKernel k;
        renderUnison(b, k);
        break;
    }
    case kWaveOnly: {
        ShiftedWaveKernel k;
        k.shift = b.shift;
        renderUnison(b, k);
        break;
    }
    // Takes kSawPulseWave and also any value outside the enum.
    default: {
        SawPulseWaveKernel k;
        k.pulseDepth = b.ctrlA;
        k.waveMix = b.wtmix;
        k.shift = b.shift;
        renderUnison(b, k);
        break;
    }
    }
}

} // namespace orvik
