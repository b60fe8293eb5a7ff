#pragma once

#include "engine/common/Component.h"
#include "engine/oscillators/OscillatorTables.h"
#include "engine/oscillators/ReaderRunner.h"
#include "engine/oscillators/TableReader.h"

#include <cstdint>

namespace orvik {

class BufferPool;
class RandomBag;

// What a voice hands its current mode for one block.
struct OscillatorBlock {
    int n = 0;
    int voiceIndex = 0;
    const BufferPool* pool = nullptr;  // sample rate, click removal, voice mode, envelope-1 flags
    const float* pitch = nullptr;      // note / 127 per sample, modulation included
    const int32_t* retrig = nullptr;   // 1 = retrigger
    bool retriggers = true;            // false: no sample of retrig is 1 (the readers skip looking)
    const float* finePitch = nullptr;  // the engine's fine-pitch increments
    RandomBag* bag = nullptr;          // the module's kernel bag
    float** phaseSlots = nullptr;      // the module's nine unison phase slots
    int32_t phaseMode = kPhaseRandom;
    float phaseValue = 0.0f;           // 0..1, modulated
    int unison = 1;                    // n_u, 1..9
    const float* offsets = nullptr;    // semitones per unison voice
    const float* gainL = nullptr;
    const float* gainR = nullptr;
    const float* ctrlA = nullptr;      // per sample, 0..1
    const float* ctrlB = nullptr;
    const float* wtmix = nullptr;
    const int32_t* shift = nullptr;    // ctrlB as a phase shift in table floats
    const float* wave = nullptr;       // level 0 of the selected wave
    int waveIndex = 0;                 // the selected wave's index, 0-48
    float width = 0.0f;                // unison width, block value
};

// A mode of the oscillator voice: one reader per unison voice, a pitch and an
// output scratch buffer, and the stereo outputs the mixer reads.
class OscillatorComponent : public Component {
public:
    OscillatorComponent();

    float* left = nullptr;
    float* right = nullptr;

protected:
    // The retrigger phase mode after the mono rule: in a mono voice mode or with a
    // single poly voice and a phase value of exactly 0 the phase runs on, unless
    // the mode is random over two or more unison voices.
    static int32_t effectivePhaseMode(const OscillatorBlock& b);

    // The common frame: zero the outputs; for each unison voice k, its pitch,
    // its reader refreshed, the kernel read with the fixed phase of voice k into
    // the scratch buffer, and the result panned into the outputs.
    template <class Kernel>
    void renderUnison(const OscillatorBlock& b, Kernel& kernel) {
        const int32_t mode = effectivePhaseMode(b);
        for (int k = 0; k < b.unison; ++k) {
            ReaderBlock rb = readerBlock(b, k, mode);
            runReader(readers_[k], rb, kernel, scratch_);
            mixIn(b, k, k == 0);
        }
        if (b.unison < 1)
            clearOutputs(b.n);
    }

    ReaderBlock readerBlock(const OscillatorBlock& b, int k, int32_t mode);
    // The kernel inputs of unison voice k reading at `notes` (note numbers).
    static ReaderBlock readerInputs(const OscillatorBlock& b, int k, int32_t mode, const float* notes);
    // The per-block refresh every reader takes before it runs.
    static void refreshReader(TableReader& r, const OscillatorBlock& b);
    // Per-sample note numbers of unison voice k: (pitch + scale x add) x 127 plus
    // the voice's offset, clamped to 0..127 (add may be null, or out itself).
    static void unisonNotes(int n, float offset, const float* pitch, const float* add, float scale, float* out);
    void clearOutputs(int n);
    // Adds unison voice k, panned, into the outputs; the first voice adds to +0
    // without reading them (the same sums as clearing them first).
    void mixIn(const OscillatorBlock& b, int k, bool first = false);

    WaveReader readers_[OscillatorTables::maxUnison];
    float* pitch_ = nullptr;   // note numbers of the unison voice being read
    float* scratch_ = nullptr; // its output
};

} // namespace orvik
