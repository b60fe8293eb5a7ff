/*
 * Computes how fast a step clock moves and where it restarts or wraps. updateIncrements turns
 * tempo or free rate into a phase increment per sample, with separate values for odd and even
 * steps. A phase of 1 is one whole step: nextStep takes that 1 off and moves on, while restart
 * sets the position anew. Both raise stepChanged when a step should be played, and the caller
 * clears it.
 */
#include "engine/arp/StepClock.h"

#include <algorithm>
#include <cmath>

#include "engine/arp/ClockDivisions.h"
#include "engine/common/EngineContext.h"

namespace orvik {

namespace {

constexpr float kFreeRates[StepClock::kFreeRatePoints] = {0.0f, 0.06f, 0.17f, 0.33f, 0.83f, 1.25f,
                                                          2.0f, 2.9f,  5.0f,  10.0f, 30.0f, 100.0f};

// The engine only passes positive tempos on; a clock driven by hand falls back to 120.
float tempoOf(const EngineContext& context) {
    return context.tempo > 0.0f && std::isfinite(context.tempo) ? context.tempo : 120.0f;
}

const EngineContext kDefaultContext{};

} // namespace

const EngineContext& StepClock::contextOr(const EngineContext* context) {
    return context ? *context : kDefaultContext;
}

double StepClock::stepRate(int syncMode, int division, float freeRate, float tempo) {
    // At tempo 120, a division value of 60 gives 2 steps per second.
    if (syncMode != kFree)
        return static_cast<double>(tempo) / static_cast<double>(clockDivision(division));
    const float x = std::clamp(std::isfinite(freeRate) ? freeRate : 0.0f, 0.0f, 1.0f) *
                    static_cast<float>(kFreeRatePoints - 1);
    // Interpolates between neighbouring table rates: with 12 points, 0.5 lands at 5.5, halfway
    // between 1.25 and 2.0, giving 1.625. At 1.0 the next index would pass the end, so it wraps
    // around, with weight 0.
    const int k = std::min(static_cast<int>(x), kFreeRatePoints - 1);
    const float f = x - static_cast<float>(k);
    return static_cast<double>(kFreeRates[k] * (1.0f - f) + kFreeRates[(k + 1) % kFreeRatePoints] * f);
}

void StepClock::updateIncrements(const EngineContext& context) {
    const float tempo = tempoOf(context);
    const float rate = context.sampleRate;
    // Other fields are not compared, so whoever changes the swing, division or mode must set
    // dirty.
    if (!dirty && tempo == lastTempo && rate == lastSampleRate)
        return;
    dirty = 0;
    lastTempo = tempo;
    lastSampleRate = rate;
    if (!(rate > 0.0f)) {
        oddIncrement = evenIncrement = 0.0;
        return;
    }
    const double base = stepRate(syncMode, division, freeRate, tempo) / static_cast<double>(rate);
    if (syncMode != kFree && division == swingDivision) {
        // Swing 0.5 is straight; above it the even steps (0, 2, ...) grow and the odd ones shrink.
        const double s = static_cast<double>(std::clamp(swing, 0.0f, 1.0f)) * 0.6 - 0.3;
        // Swing 1 gives s = 0.3: even steps last 1.3 and odd ones 0.7 of a straight step. Each
        // pair still adds up to 2, so swing does not shift the tempo.
        oddIncrement = base / (1.0 - s);
        evenIncrement = base / (1.0 + s);
    } else {
        oddIncrement = evenIncrement = base;
    }
}

void StepClock::restart(int index, int i, const EngineContext& context) {
    const size_t x = static_cast<size_t>(index);
    running[x] = 1;
    // Without retrigger or song position, a restart only sets the clock running again from where
    // it stood.
    if (retrigger) {
        phase[x] = 0.0;
        step[x] = loop ? 0 : startStep;
        stepChanged = 1;
    } else if (syncMode == kSongPosition) {
        // Jump to where the song stands, at a 1/100 quarter-note resolution.
        const float rate = context.sampleRate > 0.0f ? context.sampleRate : 44100.0f;
        const double song = std::clamp(static_cast<double>(context.songPosition), -1.0e6, 1.0e6);
        const int64_t rounded = static_cast<int64_t>((song * 256.0 + 1.28) * 2.0 + 0.5) >> 1;
        const double p = static_cast<double>(static_cast<float>(i) / rate * (tempoOf(context) * 0.06666667f)) +
                         static_cast<double>(rounded) / 256.0;
        const double d = static_cast<double>(static_cast<int64_t>(p * 100.0)) *
                         (0.59999996 / static_cast<double>(clockDivision(division)));
        const double whole = std::floor(d);
        const int64_t count = stepCount();
        // The second modulo handles positions before the song start: with 16 steps, -1 becomes 15
        // instead of a negative step. stepCount() must not be 0.
        step[x] = startStep + static_cast<int32_t>(((static_cast<int64_t>(whole) % count) + count) % count);
        const double fraction = d - whole;
        const double w = static_cast<double>(std::clamp(swing, 0.0f, 1.0f));
        phase[x] = (step[x] & 1) ? fraction / (1.0 - 0.3 * w) : fraction / (1.0 + 0.3 * w);
    }
}

void StepClock::nextStep(int index) {
    const size_t x = static_cast<size_t>(index);
    step[x] += 1;
    // Subtracting 1 rather than zeroing keeps the overshoot, so 1.02 continues at 0.02 and the
    // timing does not drift.
    phase[x] -= 1.0;
    stepChanged = 1;
    if (step[x] > endStep) {
        if (retrigger && !loop)
            running[x] = 0; // played once through: holds the last step
        else
            step[x] = startStep;
    }
}

} // namespace orvik
