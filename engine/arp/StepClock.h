#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/common/EngineLimits.h"

namespace orvik {

struct EngineContext;

// The step clock of the arpeggiator and the step sequencers: a phase 0-1 per step
// and a step number per clock index (17: one per voice), at a free rate or a
// tempo-synced division with swing on alternate steps.
//
// Threads: the parameter fields (free rate, division, steps, flags, swing and gate
// bases, hold) are written by the owning module's setParameter as single 32-bit
// stores and read by the block; everything else belongs to the processing thread.
struct StepClock {
    static constexpr int kSteps = 16;
    static constexpr int kIndexes = kVoiceCount;
    static constexpr int kFlagRestart = 4;
    // Free rates in Hz, read at freeRate x 11 with interpolation.
    static constexpr int kFreeRatePoints = 12;

    enum SyncMode : int32_t { kFree = 0, kTempoSync = 1, kSongPosition = 2 };

    int32_t dirty = 1; // the increments are recomputed at the next update
    float freeRate = 0.0f;
    int32_t division = 0;
    int32_t swingDivision = 0; // swing applies only while division equals it
    int32_t startStep = 0;
    int32_t endStep = 0;
    int32_t loop = 0;
    int32_t retrigger = 0;
    int32_t syncMode = kFree;
    float swingBase = 0.0f;
    float swing = 0.0f; // modulated
    float gateBase = 0.0f;
    float gate = 0.0f;  // modulated
    std::array<int32_t, kSteps> hold{};

    std::array<int32_t, kIndexes> displayedStep{};
    std::array<float, kIndexes> displayedPhase{};
    std::array<int32_t, kIndexes> step{};
    // Phases and increments are kept in double precision: a float phase gains a
    // rounding bias on every addition and drifts off the host tempo on slow steps.
    std::array<double, kIndexes> phase{};
    std::array<int32_t, kIndexes> running{};

    float lastTempo = 0.0f;
    float lastSampleRate = 0.0f;
    double oddIncrement = 0.0; // phase per sample of an odd step
    double evenIncrement = 0.0;
    int32_t stepChanged = 0;

    // Recomputes the per-sample increments when the sample rate or the tempo
    // changed since the last call, or when dirty is set.
    void updateIncrements(const EngineContext& context);
    // One sample of clock index `index` at sample i of the block; flags bit 4 restarts it.
    void advance(int index, int flags, int i, const EngineContext& context) {
        const size_t x = static_cast<size_t>(index);
        if (flags & kFlagRestart)
            restart(index, i, context);
        if (!running[x])
            return;
        displayedStep[x] = step[x];
        displayedPhase[x] = static_cast<float>(phase[x]);
        phase[x] += incrementOf(step[x]);
        if (phase[x] >= 1.0)
            nextStep(index);
    }

    double incrementOf(int stepNumber) const { return (stepNumber & 1) ? oddIncrement : evenIncrement; }
    // Steps from startStep to endStep; a stop below the start counts as one step.
    int stepCount() const { return endStep >= startStep ? endStep - startStep + 1 : 1; }
    // Steps per second of the current division or free rate (no swing).
    static double stepRate(int syncMode, int division, float freeRate, float tempo);
    // The restart of advance: running, and back to the first step (retrigger) or to
    // the song's step (song-position sync).
    void restart(int index, int i, const EngineContext& context);
    void nextStep(int index);
    // The engine's context, or defaults (44.1 kHz, 120 beats per minute) for a clock
    // whose module runs on its own.
    static const EngineContext& contextOr(const EngineContext* context);
};

} // namespace orvik
