/*
 * Doubles the controls, pitch and trigger flags to twice the rate, renders every unison copy there
 * and averages the sum back down to the block's rate. In each copy two modulators are blended,
 * limited by the depth table and turned into the phase offset of the carrier. Modulator pitch,
 * modulation and scratch buffers are overwritten several times per copy, so the steps cannot be
 * reordered freely. The smoothed pitch and the depth glide carry over from block to block.
 */
#include "engine/oscillators/ComponentHardFm.h"

#include "engine/common/EngineDsp.h"
#include "engine/oscillators/ReaderKernels.h"
#include "engine/wavetables/WaveTableBank.h"

#include <algorithm>

namespace orvik {

// A frequency ratio q is 12 * log2(q) semitones, so 3/2 gives about 7.02. Entries 0 to 9 each
// cover a tenth of the ctrlB range; the last is reached only at ctrlB 1.
const float ComponentHardFm::HardFmRatioTable[kRatios] = {-12.0f,   -7.0195f, 0.0f,     4.9806f, 7.0195f, 12.0f,
                                                          15.8637f, 19.0199f, 24.0f,    27.8631f, 31.02f};

// Rows follow the wave index. A row left out at the end would be filled with zeros and silence
// that wave's modulation, so kWaves and the rows must grow together. The last column is 0, which
// fades the modulation out towards note 127.
const float ComponentHardFm::HardFmDepthTable[kWaves][kDepthColumns] = {
    {1, 1, 1, 1, 1, 1, 1, 0.75f, 0},                                // Sin
    {1, 1, 1, 1, 1, 1, 0.745f, 0.335f, 0},                          // Tri
    {1, 1, 1, 1, 1, 0.63f, 0.255f, 0.065f, 0},                      // TriSine
    {1, 1, 1, 1, 1, 1, 0.735f, 0.485f, 0},                          // Para_1
    {1, 1, 1, 1, 1, 1, 0.55f, 0.115f, 0},                           // Para_2
    {1, 1, 1, 1, 1, 0.635f, 0.195f, 0.05f, 0},                      // Para_3
    {1, 1, 1, 1, 1, 1, 0.455f, 0.275f, 0},                          // Para_4
    {1, 1, 1, 1, 1, 0.595f, 0.195f, 0.1f, 0},                       // Bass_1
    {1, 1, 1, 1, 1, 1, 0.465f, 0.19f, 0},                           // Bass_2
    {1, 1, 1, 1, 1, 1, 0.405f, 0.1f, 0},                            // Bass_3
    {1, 1, 1, 1, 1, 0.55f, 0.15f, 0.075f, 0},                       // Bass_4
    {1, 1, 0.845f, 0.55f, 0.195f, 0.085f, 0.03f, 0.03f, 0},         // Piano_A1
    {1, 1, 1, 1, 0.695f, 0.235f, 0.03f, 0.03f, 0},                  // Piano_A2
    {1, 1, 1, 1, 0.505f, 0.235f, 0.075f, 0.03f, 0},                 // Piano_A3
    {1, 1, 1, 1, 1, 1, 0.75f, 0.21f, 0},                            // Piano_A4
    {1, 1, 1, 1, 1, 0.755f, 0.405f, 0.18f, 0},                      // Violin_1
    {1, 1, 1, 1, 0.605f, 0.165f, 0.08f, 0.03f, 0},                  // Violin_2
    {1, 1, 1, 1, 0.695f, 0.27f, 0.04f, 0.04f, 0},                   // Violin_3
    {1, 1, 1, 1, 1, 0.555f, 0.195f, 0.03f, 0},                      // Oboe
    {1, 1, 1, 0.265f, 0.12f, 0.055f, 0.03f, 0.03f, 0},              // Sitar
    {1, 1, 1, 0.54f, 0.21f, 0.05f, 0.05f, 0.03f, 0},                // Bayan_1
    {1, 1, 0.445f, 0.15f, 0.09f, 0.02f, 0.02f, 0, 0},               // Bayan_2
    {1, 1, 1, 1, 1, 0.89f, 0.34f, 0.09f, 0},                        // Guitar_1
    {1, 1, 1, 1, 1, 1, 0.405f, 0.035f, 0},                          // Guitar_2
    {1, 1, 1, 1, 0.43f, 0.155f, 0.065f, 0.03f, 0},                  // Guitar_3
    {1, 1, 1, 0.655f, 0.425f, 0.2f, 0.07f, 0.03f, 0},               // Organ_1
    {1, 1, 1, 1, 0.78f, 0.285f, 0.12f, 0.03f, 0},                   // Organ_2
    {1, 1, 0.71f, 0.395f, 0.15f, 0.04f, 0.03f, 0.03f, 0},           // Organ_3
    {1, 1, 1, 0.67f, 0.345f, 0.1f, 0.04f, 0.02f, 0},                // Brass_1
    {1, 1, 1, 1, 0.745f, 0.3f, 0.105f, 0.03f, 0},                   // Brass_2
    {1, 1, 1, 1, 0.81f, 0.355f, 0.155f, 0.03f, 0},                  // Vocal_1
    {1, 1, 1, 1, 0.925f, 0.555f, 0.305f, 0.03f, 0},                 // Vocal_2
    {1, 1, 1, 1, 1, 1, 0.84f, 0.28f, 0},                            // Vocal_3
    {1, 1, 1, 1, 0.81f, 0.57f, 0.335f, 0.18f, 0},                   // Vocal_4
    {1, 1, 1, 1, 1, 1, 0.555f, 0.165f, 0},                          // Vocal_5
    {1, 1, 1, 1, 1, 0.435f, 0.105f, 0.05f, 0},                      // Vocal_6
    {1, 0.535f, 0.24f, 0.07f, 0.02f, 0.01f, 0.005f, 0.02f, 0},      // Robo_1
    {1, 0.785f, 0.55f, 0.36f, 0.105f, 0.06f, 0.025f, 0.025f, 0},    // Robo_2
    {1, 0.795f, 0.55f, 0.36f, 0.08f, 0.045f, 0.025f, 0.025f, 0},    // Robo_3
    {1, 1, 1, 0.885f, 0.335f, 0.08f, 0.055f, 0.03f, 0},             // Synth_1
    {1, 1, 1, 1, 0.575f, 0.285f, 0.105f, 0.07f, 0},                 // Synth_2
    {1, 1, 1, 1, 0.93f, 0.54f, 0.185f, 0.12f, 0},                   // Synth_3
    {1, 1, 1, 1, 1, 0.695f, 0.365f, 0.15f, 0},                      // Inter_1
    {1, 1, 1, 1, 1, 1, 0.62f, 0.5f, 0},                             // Inter_2
    {1, 1, 1, 0.395f, 0.195f, 0.05f, 0.02f, 0.02f, 0},              // FM_1
    {1, 0.51f, 0.28f, 0.125f, 0.055f, 0.02f, 0.01f, 0.01f, 0},      // FM_2
    {1, 1, 0.785f, 0.535f, 0.165f, 0.065f, 0.025f, 0.01f, 0},       // FM_3
    {1, 0.595f, 0.395f, 0.145f, 0.075f, 0.015f, 0.015f, 0.01f, 0},  // Alarm_1
    {1, 0.48f, 0.225f, 0.1f, 0.055f, 0.015f, 0.015f, 0.01f, 0},     // Alarm_2
};

namespace {

constexpr int kLastWave = ComponentHardFm::kWaves - 1;

// The last wave blends with the first, so the result is a valid index for both the depth table and
// the wave bank.
int nextWave(int wave) { return wave >= kLastWave ? 0 : wave + 1; }

} // namespace

float ComponentHardFm::depthLimit(int wave, int nextWave, float mix, float note) {
    const float* row = HardFmDepthTable[std::clamp(wave, 0, kLastWave)];
    const float* nextRow = HardFmDepthTable[std::clamp(nextWave, 0, kLastWave)];
    // Note 100 gives s = 6.3, between columns 6 and 7. For the first wave that is 1 - 0.25 * 0.3,
    // a limit of about 0.925.
    const float s = std::clamp(note, 0.0f, 127.0f) * (8.0f / 127.0f);
    const int r = std::min(static_cast<int>(s), kDepthColumns - 1);
    // Column 8 has no right neighbour. The wrap to 0 only keeps the index inside the row, since
    // the fraction is practically 0 there.
    const int r1 = r == kDepthColumns - 1 ? 0 : r + 1;
    const float f = s - static_cast<float>(r);
    const float g0 = row[r] + (row[r1] - row[r]) * f;
    const float g1 = nextRow[r] + (nextRow[r1] - nextRow[r]) * f;
    return g0 * (1.0f - mix) + g1 * mix;
}

ComponentHardFm::ComponentHardFm() {
    oversampling = 2;
    addOutput(&upCtrlA_);
    addOutput(&upCtrlB_);
    addOutput(&upWtmix_);
    addOutput(&upPitch_);
    addOutput(&upRetrig_);
    addOutput(&modPitch_);
    addOutput(&modulation_);
    // The carriers stay at the note's pitch by halving their increment at the doubled rate,
    // whereas the modulators get lowered notes instead.
    for (FmReader& r : carriers_)
        r.incrementScale = 0.5f;
}

void ComponentHardFm::process(const OscillatorBlock& b) {
    const int n2 = 2 * b.n;
    repeatSamples(b.n, 2, b.ctrlB, upCtrlB_);
    repeatSamples(b.n, 2, b.ctrlA, upCtrlA_);
    repeatSamples(b.n, 2, b.wtmix, upWtmix_);
    repeatSamples(b.n, 2, b.pitch, upPitch_);
    auto* retrig = reinterpret_cast<int32_t*>(upRetrig_);
    // Only the first sample of each pair carries the flag; repeating it would trigger every note
    // start twice.
    for (int j = 0; j < b.n; ++j) {
        retrig[2 * j] = b.retrig[j];
        retrig[2 * j + 1] = 0;
    }
    float s = pitchState_;
    // Two steps of 0.05 fall on each input sample and together close about 9.75 % of the distance.
    for (int j = 0; j < n2; ++j) {
        s += (upPitch_[j] - s) * 0.05f;
        upPitch_[j] = s;
    }
    pitchState_ = s;

    // The block at the doubled rate, as the readers see it.
    OscillatorBlock up = b;
    // Only the length and the flags are replaced. The control and pitch pointers in the copy still
    // address arrays at the block's rate, so the loops below read the doubled buffers directly.
    up.n = n2;
    up.retrig = retrig;
    const int32_t mode = effectivePhaseMode(b);
    // The outputs collect at the doubled rate first, so twice the block length has to be cleared.
    clearOutputs(n2);

    // The clamped index selects the depth row and decides the neighbour, so an index beyond the
    // table falls back to its nearest end.
    const int wave = std::clamp(b.waveIndex, 0, kLastWave);
    const int next = nextWave(wave);
    const float* nextWaveTable = WaveTableBank::get().wave(next);
    const float level = FmDepthGlide::levelAtLastTrigger(b);
    const float rate = FmDepthGlide::rate(b);
    for (int k = 0; k < b.unison; ++k) {
        const float offset = b.offsets[k];
        // The ratio's semitones; the upper 70 % of each ctrlB step detunes the
        // modulator by up to 0.36 semitones.
        for (int j = 0; j < n2; ++j) {
            // ctrlB 0.25 gives d = 2.5: entry 2, no transposition, and a fraction of 0.5 that
            // detunes by 0.2 * 0.004 * 127, about 0.1 semitones. At ctrlB 1 the fraction is 0, so
            // the top ratio is not detuned.
            const float d = upCtrlB_[j] * 10.0f;
            const int i = std::clamp(static_cast<int>(d), 0, kRatios - 1);
            const float frac = d - static_cast<float>(i);
            float e = HardFmRatioTable[i] / 127.0f;
            if (frac > 0.3f)
                e += (frac - 0.3f) * 0.004f;
            modPitch_[j] = e;
        }
        // modPitch_ goes in as the ratio offset and comes out as the final note, so this call
        // relies on unisonNotes working in place.
        unisonNotes(n2, offset, upPitch_, modPitch_, 1.0f, modPitch_);
        unisonNotes(n2, offset, upPitch_, nullptr, 0.0f, pitch_);
        refreshReader(modulators1_[k], up);
        refreshReader(carriers_[k], up);
        refreshReader(modulators2_[k], up);

        // At the doubled rate a reader sounds an octave above its note: modulator
        // 1 lands on the ratio pitch, modulator 2 (the next wave) an octave below.
        for (int j = 0; j < n2; ++j)
            modPitch_[j] = std::clamp(modPitch_[j] - 12.0f, 0.0f, 127.0f);
        WaveKernel kernel;
        runReader(modulators1_[k], readerInputs(up, k, mode, modPitch_), kernel, modulation_);
        // This lowers the already lowered notes once more, so it must follow the first modulator's
        // pass.
        for (int j = 0; j < n2; ++j)
            modPitch_[j] = std::clamp(modPitch_[j] - 12.0f, 0.0f, 127.0f);
        ReaderBlock second = readerInputs(up, k, mode, modPitch_);
        // The reader block comes with the selected wave; only the table is exchanged, and pitch
        // and phase handling stay the same.
        second.wave = nextWaveTable;
        runReader(modulators2_[k], second, kernel, scratch_);

        for (int j = 0; j < n2; ++j) {
            const float mix = upWtmix_[j];
            float m = modulation_[j] * (1.0f - mix) + scratch_[j] * mix;
            // The glide holds state and moves on with each call, so it is called exactly once per
            // doubled sample.
            const float d = glide_.next(upCtrlA_[j], retrig[j], level, rate);
            // Adding 24 undoes the two octave drops: note 60 became 36 and is looked up as 60
            // again. Where the clamp took effect the lookup is higher, so note 10 is looked up as
            // 24.
            m *= depthLimit(wave, next, mix, modPitch_[j] + 24.0f) * d;
            // Fading to the next wave also deepens the modulation, by half at mix 0.5 and to
            // double at mix 1. The first wave is exempt.
            if (wave != 0)
                m *= 1.0f + mix;
            modulation_[j] = m * cyclePhaseRange;
        }

        PhaseOffsetWaveKernel carrier;
        carrier.offset = modulation_;
        carrier.scale = 0.5f;
        runReader(carriers_[k], readerInputs(up, k, mode, pitch_), carrier, scratch_);
        mixIn(up, k);
    }

    // Back to the block's rate: the mean of each pair (in place, front to back).
    for (int j = 0; j < b.n; ++j) {
        // Writing sample j cannot destroy unread input, because the pairs still to come start at
        // 2j + 2. Running backwards would overwrite pairs before they are read.
        left[j] = (left[2 * j] + left[2 * j + 1]) * 0.5f;
        right[j] = (right[2 * j] + right[2 * j + 1]) * 0.5f;
    }
}

} // namespace orvik
