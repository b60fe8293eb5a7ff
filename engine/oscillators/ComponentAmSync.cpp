/*
 * Renders each unison copy as a master and carrier pair, shapes the carrier with the master's
 * output and mixes it in. The window, sync and scratch buffers are shared by all copies, so each
 * copy has to be finished and mixed before the next one starts.
 */
#include "engine/oscillators/ComponentAmSync.h"

#include "engine/oscillators/ReaderKernels.h"

namespace orvik {

ComponentAmSync::ComponentAmSync() {
    addOutput(&carrierPitch_);
    addOutput(&window_);
    addOutput(&sync_);
}

void ComponentAmSync::process(const OscillatorBlock& b) {
    const int n = b.n;
    clearOutputs(n);
    const int32_t mode = effectivePhaseMode(b);
    auto* sync = reinterpret_cast<int32_t*>(sync_);
    for (int k = 0; k < b.unison; ++k) {
        unisonNotes(n, b.offsets[k], b.pitch, nullptr, 0.0f, pitch_);
        unisonNotes(n, b.offsets[k], b.pitch, b.ctrlB, kCarrierRange, carrierPitch_);
        refreshReader(masters_[k], b);
        refreshReader(readers_[k], b);

        // The master runs first because the carrier takes its sync flags and its window from this
        // pass.
        SineSyncKernel master;
        master.sync = sync;
        runReader(masters_[k], readerInputs(b, k, mode, pitch_), master, window_);

        SyncedSquareWaveKernel carrier;
        carrier.pulseDepth = b.ctrlA;
        carrier.waveMix = b.wtmix;
        carrier.sync = sync;
        runReader(readers_[k], readerInputs(b, k, mode, carrierPitch_), carrier, scratch_);

        // -cos of the master: 0 at each sync point, 1 half a cycle later.
        for (int j = 0; j < n; ++j)
            scratch_[j] *= 0.5f * window_[j] + 0.5f;
        mixIn(b, k);
    }
}

} // namespace orvik
