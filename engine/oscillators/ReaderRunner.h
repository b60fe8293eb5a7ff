#pragma once

#include "engine/common/EngineDsp.h"
#include "engine/common/PitchTables.h"
#include "engine/notes/RandomBag.h"
#include "engine/oscillators/TableReader.h"
#include "engine/wavetables/WaveMipTable.h"
#include "engine/wavetables/WaveTableBank.h"

#include <algorithm>
#include <cstdint>

namespace orvik {

// Runs one reader over one block with a kernel. A kernel says what it reads:
//   static constexpr bool playsWave   - latches waves at cycle starts, follows levels
//   static constexpr bool readsSaw    - follows the sawtooth cycle of the pitch
//   static constexpr bool analogPhase - honours the analog retrigger mode
//   float incrementScale() const      - applied to the increment
//   void beforeOutput(TableReader&, int j)    - e.g. a hard sync
//   float operator()(const ReaderTables&, float phase, int j) const
//   void afterAdvance(bool wrapped, int j)    - e.g. writing a sync flag
// Per sample: a pending wave switch starts a crossfade; a retrigger resets the
// phase (ignored while a crossfade runs); the output is taken; then the pitch
// and the phase advance, and a wave change is latched at the cycle start.
// The two levels of `wave` a note row plays at this increment, and their blend.
inline void pickWaveLevels(ReaderTables& tables, const float* wave, int row, float increment) {
    const WaveTableBank& bank = WaveTableBank::get();
    const WaveMipRow m = bank.playableRow(wave, row, increment);
    tables.levelA = bank.level(wave, m.levelA);
    tables.levelB = bank.level(wave, m.levelB);
    tables.w = m.weight;
    tables.oneMinusW = 1.0f - m.weight;
}

// At a cycle start: takes up the wave passed for this block when it is not the
// one playing, for a crossfade from the next sample. True when it did.
inline bool latchWave(TableReader& r, const ReaderBlock& b) {
    if (b.wave == nullptr || b.wave == r.latchedWave)
        return false;
    r.oldTables = r.tables;
    r.latchedWave = b.wave;
    // Waves differ in which levels fold over at a pitch, so the blend is the new wave's.
    pickWaveLevels(r.tables, b.wave, r.row, r.increment);
    r.pendingSwitch = true;
    return true;
}

// One sample j of the reader, every step as the header says.
template <class Reader, class Kernel>
inline float readerStep(Reader& r, const ReaderBlock& b, Kernel& kernel, const AuxWaveTable& saws, int j) {
    // 1. A wave latched at the previous sample fades in from the old tables.
    if (r.pendingSwitch) {
        r.pendingSwitch = false;
        if (r.clickRemoval && !r.crossfading) {
            r.oldPhase = r.phase;
            r.oldIncrement = r.increment;
            r.fade = 1.0f;
            r.crossfading = true;
        }
    }
    // 2. Retrigger.
    if (b.retrig != nullptr && b.retrig[j] == 1 && !r.crossfading) {
        if (r.clickRemoval) {
            r.oldPhase = r.phase;
            r.oldIncrement = r.increment;
            r.oldTables = r.tables;
            r.fade = 1.0f;
            // A note that retriggers a sounding envelope fades from the old phase.
            r.crossfading = r.silentStartFlag != nullptr && *r.silentStartFlag == 0;
        }
        switch (b.phaseMode) {
        case kPhaseRandom:
            if (b.bag != nullptr)
                r.phase = b.bag->draw();
            break;
        case kPhaseAnalog:
            if (Kernel::analogPhase && b.bag != nullptr) {
                const float drawn = b.bag->draw();
                if (b.noteGap > 1.5f || b.phaseSlot == nullptr || *b.phaseSlot == nullptr) {
                    r.phase = drawn;
                } else {
                    float p = drawn * 0.01f + **b.phaseSlot;
                    if (p >= cyclePhaseRange)
                        p -= cyclePhaseRange;
                    r.phase = p;
                }
            }
            break;
        case kPhaseFixed:
            r.phase = b.fixedPhase;
            break;
        default:
            break;
        }
        if (!(r.phase >= 0.0f && r.phase < cyclePhaseRange))
            r.phase = 0.0f;
        if (b.phaseSlot != nullptr)
            *b.phaseSlot = &r.phase;
    }
    // 3. and 4.
    kernel.beforeOutput(r, j);
    float y = kernel(r.tables, r.phase, j);

    // 5. Pitch: increment and tables follow the quantised pitch at once.
    const float pitch = b.pitch[j];
    const int32_t index = finePitchIndex(pitch);
    if (index != r.cachedIndex) {
        r.cachedIndex = index;
        r.increment = b.finePitch[index] * kernel.incrementScale();
        // The note of the quantised pitch: a pitch rebuilt from note / 127 lands a
        // hair below a whole note, which truncating would read one row low.
        r.row = index / PitchTables::kFineStepsPerNote;
        if (Kernel::readsSaw)
            r.tables.sawCycle = saws.playableCycle(r.row, r.increment);
        if (Kernel::playsWave && b.wave != nullptr)
            pickWaveLevels(r.tables, b.wave, r.row, r.increment);
    }

    // 6. Advance; at a cycle start take up a newly selected wave.
    r.phase += r.increment;
    const bool wrapped = r.phase >= cyclePhaseRange;
    if (wrapped) {
        // Once at any audio rate; the loop only guards increments above a cycle.
        do
            r.phase -= cyclePhaseRange;
        while (r.phase >= cyclePhaseRange);
        if (Kernel::playsWave)
            latchWave(r, b);
    }
    kernel.afterAdvance(wrapped, j);

    // 7. Crossfade from the old state.
    if (r.crossfading) {
        const float old = kernel(r.oldTables, r.oldPhase, j);
        y = (1.0f - r.fade) * y + r.fade * old;
        r.oldPhase += r.oldIncrement;
        while (r.oldPhase >= cyclePhaseRange)
            r.oldPhase -= cyclePhaseRange;
        r.fade -= r.fadeStep;
        if (!(r.fade > 0.0f))
            r.crossfading = false;
    }
    return y;
}

// Samples j .. while nothing but the output and the phase changes: no pending
// wave switch, no crossfade, no retrigger, the pitch index as cached. Stops
// after a sample whose wrap latched a new wave. Returns the next sample.
template <class Reader, class Kernel>
inline int readSteadyRun(Reader& r, const ReaderBlock& b, Kernel& kernel, float* out, int j) {
    float phase = r.phase;
    const float increment = r.increment;
    // The run ends at the next retrigger, found once rather than tested each sample.
    int end = b.n;
    if (b.retrig != nullptr)
        for (end = j; end < b.n && b.retrig[end] != 1;)
            ++end;
    for (; j < end; ++j) {
        if constexpr (Kernel::hardSync) {
            r.phase = phase;
            kernel.beforeOutput(r, j);
            phase = r.phase;
        }
        const float y = kernel(r.tables, phase, j);
        phase += increment;
        const bool wrapped = phase >= cyclePhaseRange;
        if (wrapped) {
            do
                phase -= cyclePhaseRange;
            while (phase >= cyclePhaseRange);
            if (Kernel::playsWave && latchWave(r, b)) {
                kernel.afterAdvance(wrapped, j);
                out[j] = y;
                r.phase = phase;
                return j + 1;
            }
        }
        kernel.afterAdvance(wrapped, j);
        out[j] = y;
    }
    r.phase = phase;
    return j;
}

// A reader's first use points it at valid tables.
inline void prepareReader(TableReader& r, const ReaderBlock& b) {
    if (r.tables.levelA == nullptr && b.wave != nullptr) {
        r.tables.levelA = b.wave;
        r.tables.levelB = b.wave;
    }
    if (r.tables.sawCycle == nullptr)
        r.tables.sawCycle = AuxWaveTable::get().cycle(0);
    if (r.tables.levelA == nullptr) // a wave-less reader still needs valid pointers
        r.tables.levelA = r.tables.levelB = WaveTableBank::get().wave(0);
}

template <class Reader, class Kernel>
void runReader(Reader& r, const ReaderBlock& b, Kernel& kernel, float* out) {
    const AuxWaveTable& saws = AuxWaveTable::get();
    prepareReader(r, b);

    // With one pitch for the whole block, the samples between the events run
    // the short loop.
    const int32_t steadyIndex = isSteadyRow(b.pitch, b.n) ? finePitchIndex(b.pitch[0]) : -2;
    for (int j = 0; j < b.n;) {
        if (r.cachedIndex == steadyIndex && !r.pendingSwitch && !r.crossfading &&
            (b.retrig == nullptr || b.retrig[j] != 1)) {
            j = readSteadyRun(r, b, kernel, out, j);
            continue;
        }
        out[j] = readerStep(r, b, kernel, saws, j);
        ++j;
    }
}

} // namespace orvik
