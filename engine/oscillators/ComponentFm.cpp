/*
 * Smooths the note pitch, then renders for each unison copy a wave and a sine at the modulator
 * pitch, scales the sine into a phase offset and reads the carrier with it. The buffers are reused
 * by every copy, so the steps depend on their order and each copy is mixed in before the next.
 */
#include "engine/oscillators/ComponentFm.h"

#include "engine/oscillators/ReaderKernels.h"

namespace orvik {

ComponentFm::ComponentFm() {
    addOutput(&smoothPitch_);
    addOutput(&modPitch_);
    addOutput(&sine_);
    addOutput(&modWave_);
}

void ComponentFm::process(const OscillatorBlock& b) {
    const int n = b.n;
    clearOutputs(n);
    const int32_t mode = effectivePhaseMode(b);

    // A short glide on the pitch keeps steps in the note from clicking through
    // the modulation.
    float s = pitchState_;
    // Each sample closes a fifth of the remaining distance, about 67 % of a jump after five
    // samples. The state is kept between blocks so that no step appears at a block border.
    for (int j = 0; j < n; ++j) {
        s += (b.pitch[j] - s) * 0.2f;
        smoothPitch_[j] = s;
    }
    pitchState_ = s;

    const float level = FmDepthGlide::levelAtLastTrigger(b);
    const float rate = FmDepthGlide::rate(b);
    for (int k = 0; k < b.unison; ++k) {
        unisonNotes(n, b.offsets[k], smoothPitch_, b.ctrlB, kModulatorRange, modPitch_);
        unisonNotes(n, b.offsets[k], smoothPitch_, nullptr, 0.0f, pitch_);
        refreshReader(modulators_[k], b);
        refreshReader(sines_[k], b);
        refreshReader(carriers_[k], b);

        // Both readers take the same block, so the faded-in wave and the modulating sine share one
        // pitch.
        const ReaderBlock modBlock = readerInputs(b, k, mode, modPitch_);
        WaveKernel wave;
        runReader(modulators_[k], modBlock, wave, modWave_);
        SineKernel sine;
        runReader(sines_[k], modBlock, sine, sine_);

        // Depth 1 offsets the carrier's phase by up to a whole cycle.
        for (int j = 0; j < n; ++j)
            sine_[j] *= glide_.next(b.ctrlA[j], b.retrig[j], level, rate) * cyclePhaseRange;

        PhaseOffsetWaveKernel carrier;
        carrier.offset = sine_;
        runReader(carriers_[k], readerInputs(b, k, mode, pitch_), carrier, scratch_);
        for (int j = 0; j < n; ++j) {
            const float w = b.wtmix[j];
            scratch_[j] = scratch_[j] * (1.0f - w) + w * modWave_[j];
        }
        mixIn(b, k);
    }
}

} // namespace orvik
