#pragma once

#include "engine/wavetables/CycleFormat.h"

#include <cstdint>

namespace orvik {

class RandomBag;

// Retrigger phase modes of the readers.
enum ReaderPhaseMode : int32_t {
    kPhaseRandom = 0, // the next value of the module's shuffled bag
    kPhaseAnalog = 1, // continue from the previous note's unison copy (random after a pause)
    kPhaseFixed = 2,  // the fixed phase
    kPhaseNoReset = 3 // keep running (any other value behaves the same)
};

// The tables a reader plays from: the sawtooth cycle of its note and two levels
// of its wave with their blend.
struct ReaderTables {
    const float* sawCycle = nullptr;
    const float* levelA = nullptr;
    const float* levelB = nullptr;
    float w = 0.0f;          // share of levelB
    float oneMinusW = 1.0f;  // share of levelA

    float wave(float x) const {
        if (w == 0.0f)
            return readCycle(levelA, x);
        if (oneMinusW == 0.0f)
            return readCycle(levelB, x);
        return readCycle(levelA, x) * oneMinusW + readCycle(levelB, x) * w;
    }
    float waveShifted(float x, int32_t shift) const {
        if (w == 0.0f)
            return readCycleShifted(levelA, x, shift);
        if (oneMinusW == 0.0f)
            return readCycleShifted(levelB, x, shift);
        return readCycleShifted(levelA, x, shift) * oneMinusW + readCycleShifted(levelB, x, shift) * w;
    }
    float saw(float x) const { return readCycle(sawCycle, x); }
    float sawShifted(float x, int32_t shift) const { return readCycleShifted(sawCycle, x, shift); }
};

// One phase running through single-cycle tables, with retrigger, phase modes and
// the crossfades that hide a phase jump or a wave change. Readers live with
// their voice and keep phase, tables and crossfade across blocks and notes.
struct TableReader {
    int32_t cachedIndex = -1; // fine-pitch index of the last pitch seen
    int32_t row = 0;          // level-selection row of that pitch
    float phase = 0.0f;       // 0..4096
    float increment = 0.0f;
    ReaderTables tables;
    const float* latchedWave = nullptr; // the wave being played (level 0)
    bool pendingSwitch = false;         // a wave was latched at the last sample

    // The state being faded out.
    float oldPhase = 0.0f;
    float oldIncrement = 0.0f;
    ReaderTables oldTables;
    bool crossfading = false;
    float fade = 0.0f;          // 1 -> 0
    float fadeStep = 0.005f;

    bool clickRemoval = false;
    const int32_t* silentStartFlag = nullptr; // envelope 1: the last attack began from silence
    int32_t voiceIndex = 0;

    // Per-block refresh by the owning component: a crossfade lasts 1/220.5 s.
    void refresh(float preparedSampleRate, int32_t clickRemovalFlag, const int32_t* silentStart, int voice) {
        fadeStep = preparedSampleRate > 0.0f ? 220.5f / preparedSampleRate : 0.005f;
        clickRemoval = clickRemovalFlag != 0;
        silentStartFlag = silentStart;
        voiceIndex = (voice < 0 || voice > 16) ? 0 : voice;
    }
};

// Classic, Noise, AMSync carrier, SawPwm, Vowel: saw and wave.
struct WaveReader : TableReader {};

// FM and HardFM operators: wave only; the phase-offset kernel scales its
// increment by 1 / the oversampling factor.
struct FmReader : TableReader {
    float incrementScale = 1.0f;
};

// The sine of the FM modulator and the AMSync master.
struct SineReader : TableReader {};

// The per-block inputs common to every kernel.
struct ReaderBlock {
    int n = 0;
    const float* pitch = nullptr;      // note number per sample, unison offset included
    const int32_t* retrig = nullptr;   // 1 = retrigger at this sample
    const float* finePitch = nullptr;  // the engine's increments per 1/1280 semitone
    RandomBag* bag = nullptr;          // the module's kernel bag
    float** phaseSlot = nullptr;       // the module's unison phase slot k
    float noteGap = 0.0f;              // seconds between the last two note starts
    int32_t phaseMode = kPhaseRandom;
    float fixedPhase = 0.0f;           // phase units
    const float* wave = nullptr;       // level 0 of the wave selected for this block
};

// Index into the fine-pitch table of a pitch in note numbers:
// trunc(2 x 1280 x p + 0.5) >> 1, i.e. floor(1280 p + 0.25) for p >= 0.
inline int32_t finePitchIndex(float pitch) {
    constexpr int32_t last = 128 * 1280 - 1;
    const float scaled = 2.0f * 1280.0f * pitch + 0.5f;
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= 2.0f * static_cast<float>(last))
        return last;
    return static_cast<int32_t>(scaled) >> 1;
}

} // namespace orvik
