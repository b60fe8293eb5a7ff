/*
 * Steps an envelope sample by sample through attack, decay, slope, hold and release. envelope()
 * turns each sample's gate into a stage change, then has envelopeStage() advance the phase and set
 * the level it writes out. In the timed stages the phase climbs from 0 to 1 and the level is start
 * plus span times the curve at that phase. previousStage and clearOutput carry the end of one
 * block into the next.
 */
#pragma once

// The envelope's stage machine as plain per-sample code: the reference the
// engine's envelope must reproduce bit for bit. It keeps its state in an
// EnvelopeGenerator so both can be compared field by field.

#include "engine/envelopes/EnvelopeGenerator.h"
#include "engine/envelopes/EnvelopeTables.h"

namespace orvik::reference {

inline float curve(const float* table, float phase) { return table ? readEnvelopeCurve(table, phase) : phase; }

inline void envelopeStage(EnvelopeGenerator& g, const EnvelopeBlockValues& b, float sampleRate) {
    using E = EnvelopeGenerator;
    const float* attack = b.attackCurve == 1 ? kAttackExpCurve : b.attackCurve == 2 ? kAttackPowCurve : nullptr;
    const float* slope = b.slopeCurve == 1 ? kSlopeExpCurve : b.slopeCurve == 2 ? kSlopePowCurve : nullptr;
    // decayCurve 2 also lands on kDecayExp2Curve here, but the decay case reads its own pair of
    // tables for that value and ignores this pointer.
    const float* decay = b.decayCurve == 1 ? kDecayPowCurve : kDecayExp2Curve;
    const float* release = b.releaseCurve == 1   ? kReleasePowCurve
                           : b.releaseCurve == 2 ? kReleaseExp1Curve
                                                 : kReleaseExp2Curve;
    switch (g.stage) {
    case E::Attack:
        g.phase += g.attackIncrement;
        if (g.phase < 1.0f) {
            g.level = g.start + g.span * curve(attack, g.phase);
            return;
        }
        g.stage = E::Decay;
        g.start = 1.0f;
        g.fastPhase = 0.0f;
        // At 44100 Hz the fast phase reaches 1 after about 512 samples whatever decayRate is; past
        // 1 the fast part adds nothing.
        g.fastIncrement = 86.13281f / sampleRate;
        g.span = b.sustain - 1.0f;
        // The overshoot carries into decay, which adds its own rate in the same sample. With
        // attackIncrement 0.4 the phase runs 0.4, 0.8, 1.2, keeps 0.2, and a decayRate of 0.1
        // reads the curve at 0.3. A decayRate of 1 thus skips decay.
        g.phase -= 1.0f;
        [[fallthrough]];
    case E::Decay:
        g.phase += b.decayRate;
        if (g.phase < 1.0f) {
            if (b.decayCurve == 2) {
                const float f = g.fastPhase;
                g.fastPhase += g.fastIncrement;
                const float fast = f > 1.0f ? 0.0f : 0.2f * g.span * readEnvelopeCurve(kDecayExp1FastCurve, f);
                g.level = g.start + g.span * (0.8f * readEnvelopeCurve(kDecayExp1MainCurve, g.phase) + 0.2f) - fast;
            } else {
                g.level = g.start + g.span * readEnvelopeCurve(decay, g.phase);
            }
            return;
        }
        g.stage = E::Slope;
        g.start = b.sustain;
        g.span = b.slopeLevel - b.sustain;
        g.phase -= 1.0f;
        [[fallthrough]];
    case E::Slope:
        g.phase += b.slopeRate;
        if (g.phase < 1.0f) {
            g.level = g.start + g.span * curve(slope, g.phase);
            return;
        }
        g.level = b.slopeLevel;
        g.stage = E::Hold;
        return;
    case E::Hold:
        g.level = b.slopeLevel;
        g.phase += 0.00001f;
        return;
    case E::Release:
        g.phase += b.releaseRate;
        if (g.phase < 1.0f) {
            g.level = g.start + g.span * readEnvelopeCurve(release, g.phase);
            return;
        }
        g.clearOutput = true;
        g.stage = E::Idle;
        g.levelAtRetrigger = 0.0f;
        g.level = 0.0f;
        return;
    default:
        g.level = 0.0f;
        return;
    }
}

// One block; `clock` is the engine's time, read at each release retrigger.
inline void envelope(EnvelopeGenerator& g, int n, float sampleRate, const VoiceSampleRecord* records,
                     const EnvelopeBlockValues& v, float* out, const SampleClock& clock) {
    using E = EnvelopeGenerator;
    // Must come before the early return below, which leaves out unwritten: a release that ended in
    // the last block gets one block of zeros.
    if (g.clearOutput) {
        for (int i = 0; i < n; ++i)
            out[i] = 0.0f;
        g.clearOutput = false;
    }
    if (v.amplitude) {
        if (g.previousStage == E::Idle) {
            g.active = 0;
            return;
        }
        g.active = 1;
    }
    EnvelopeBlockValues b = v;
    if (b.slopeRate == 1.0f)
        b.slopeLevel = b.sustain;
    // With decayRate 1 decay is skipped and slope starts at sustain, so the attack aims there to
    // avoid a jump from 1.
    const float peak = b.decayRate != 1.0f ? 1.0f : b.sustain;
    // The cap makes a retriggered attack last at least 32 samples (31 steps reach 0.992, 32 reach
    // 1.024). A start from Idle uses the plain rate.
    const float capped = (b.attackRate > 0.032f && b.clickRemoval && b.amplitude) ? 0.032f : b.attackRate;
    for (int i = 0; i < n; ++i) {
        const int32_t gate = records[i].gate;
        if (gate == 1) {
            if (g.stage == E::Idle) {
                g.attackIncrement = b.attackRate;
                g.startedFromSilence = 1;
                g.stage = E::Attack;
                g.phase = 0.0f;
                g.start = 0.0f;
                g.span = peak;
            } else if (g.stage == E::Release) {
                g.startedFromSilence = 0;
                g.stage = E::Attack;
                g.attackIncrement = capped;
                g.phase = 0.0f;
                const double now = clock.seconds(i);
                // Only a non-amplitude envelope whose last release retrigger is over 0.25 s old
                // restarts from 0. Otherwise it climbs from where it is: level 0.3 and peak 1 give
                // start 0.3, span 0.7.
                if (now - g.lastRetriggerTime > 0.25 && !b.amplitude) {
                    g.start = 0.0f;
                    g.span = peak;
                } else {
                    g.start = g.level;
                    g.span = peak - g.level;
                }
                g.levelAtRetrigger = g.level;
                g.lastRetriggerTime = now;
            } else {
                g.startedFromSilence = 0;
                g.stage = E::Attack;
                g.phase = 0.0f;
                g.attackIncrement = capped;
                g.start = g.level;
                g.span = peak - g.level;
                g.levelAtRetrigger = g.level;
            }
        } else if (gate == 2 && g.stage != E::Idle && g.stage != E::Release) {
            g.start = g.level;
            g.stage = E::Release;
            g.span = -g.level;
            g.phase = 0.0f;
        }
        envelopeStage(g, b, sampleRate);
        out[i] = g.level;
    }
    g.previousStage = g.stage;
}

} // namespace orvik::reference
