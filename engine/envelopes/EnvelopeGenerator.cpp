#include "engine/envelopes/EnvelopeGenerator.h"

#include "engine/envelopes/EnvelopeTables.h"

namespace orvik {

namespace {

// A non-amplitude envelope retriggered in its release restarts from 0 unless
// its previous release retrigger was this recent.
constexpr double kRetriggerWindowSeconds = 0.25;
// Shortest retriggered amplitude attack with click removal: 1 / 0.032 = 31.25 samples.
constexpr float kCappedAttackRate = 0.032f;
// The Exp1 decay's fast part spans 512 samples at 44100 Hz.
constexpr float kFastDecayHz = 86.13281f;
// In the hold stage the phase keeps growing, so voice stealing can tell the
// longest-held voice.
constexpr float kHoldPhaseStep = 0.00001f;

const float* attackTable(int curve)
{
    return curve == 1 ? kAttackExpCurve : curve == 2 ? kAttackPowCurve : nullptr;
}

const float* slopeTable(int curve)
{
    return curve == 1 ? kSlopeExpCurve : curve == 2 ? kSlopePowCurve : nullptr;
}

const float* decayTable(int curve)
{
    return curve == 1 ? kDecayPowCurve : kDecayExp2Curve;
}

const float* releaseTable(int curve)
{
    return curve == 1 ? kReleasePowCurve : curve == 2 ? kReleaseExp1Curve : kReleaseExp2Curve;
}

// "Lin" curves (no table) use the phase itself.
float shape(const float* table, float phase)
{
    return table ? readEnvelopeCurve(table, phase) : phase;
}

} // namespace

double EnvelopeGenerator::now(int offset) const
{
    return clock ? clock->seconds(offset) : 0.0;
}

void EnvelopeGenerator::reset()
{
    const SampleClock* keep = clock;
    *this = EnvelopeGenerator{};
    clock = keep;
}

void EnvelopeGenerator::process(int n, float sampleRate, const VoiceSampleRecord* records,
                                const EnvelopeBlockValues& v, float* out)
{
    if (clearOutput) {
        for (int i = 0; i < n; ++i) {
            out[i] = 0.0f;
        }
        clearOutput = false;
    }
    if (v.amplitude) {
        if (previousStage == Idle) {
            active = 0;
            return;
        }
        active = 1;
    }

    EnvelopeBlockValues b = v;
    if (b.slopeRate == 1.0f) {
        b.slopeLevel = b.sustain; // no slope time: hold at the sustain level
    }
    // Without a decay time the attack goes straight to the sustain level.
    const float peak = b.decayRate != 1.0f ? 1.0f : b.sustain;
    const float cappedAttack =
        (b.attackRate > kCappedAttackRate && b.clickRemoval && b.amplitude) ? kCappedAttackRate : b.attackRate;

    for (int i = 0; i < n; ++i) {
        const int32_t gate = records[i].gate;
        if (gate == 1) {
            if (stage == Idle) {
                attackIncrement = b.attackRate;
                startedFromSilence = 1;
                stage = Attack;
                phase = 0.0f;
                start = 0.0f;
                span = peak;
            } else if (stage == Release) {
                startedFromSilence = 0;
                stage = Attack;
                attackIncrement = cappedAttack;
                phase = 0.0f;
                const double t = now(i);
                if (t - lastRetriggerTime > kRetriggerWindowSeconds && !b.amplitude) {
                    start = 0.0f;
                    span = peak;
                } else {
                    start = level;
                    span = peak - level;
                }
                levelAtRetrigger = level;
                lastRetriggerTime = t;
            } else {
                startedFromSilence = 0;
                stage = Attack;
                phase = 0.0f;
                attackIncrement = cappedAttack;
                start = level;
                span = peak - level;
                levelAtRetrigger = level;
            }
        } else if (gate == 2 && stage != Idle && stage != Release) {
            start = level;
            stage = Release;
            span = -level;
            phase = 0.0f;
        }
        runStage(b, sampleRate);
        out[i] = level;
    }
    previousStage = stage;
}

void EnvelopeGenerator::runStage(const EnvelopeBlockValues& b, float sampleRate)
{
    switch (stage) {
    case Attack:
        phase += attackIncrement;
        if (phase < 1.0f) {
            level = start + span * shape(attackTable(b.attackCurve), phase);
            return;
        }
        stage = Decay;
        start = 1.0f;
        fastPhase = 0.0f;
        fastIncrement = kFastDecayHz / sampleRate;
        span = b.sustain - 1.0f;
        phase -= 1.0f;
        [[fallthrough]];
    case Decay:
        phase += b.decayRate;
        if (phase < 1.0f) {
            if (b.decayCurve == 2) {
                const float f = fastPhase;
                fastPhase += fastIncrement;
                const float fast = f > 1.0f ? 0.0f : 0.2f * span * readEnvelopeCurve(kDecayExp1FastCurve, f);
                level = start + span * (0.8f * readEnvelopeCurve(kDecayExp1MainCurve, phase) + 0.2f) - fast;
            } else {
                level = start + span * readEnvelopeCurve(decayTable(b.decayCurve), phase);
            }
            return;
        }
        stage = Slope;
        start = b.sustain;
        span = b.slopeLevel - b.sustain;
        phase -= 1.0f;
        [[fallthrough]];
    case Slope:
        phase += b.slopeRate;
        if (phase < 1.0f) {
            level = start + span * shape(slopeTable(b.slopeCurve), phase);
            return;
        }
        level = b.slopeLevel;
        stage = Hold;
        return;
    case Hold:
        level = b.slopeLevel;
        phase += kHoldPhaseStep;
        return;
    case Release:
        phase += b.releaseRate;
        if (phase < 1.0f) {
            level = start + span * readEnvelopeCurve(releaseTable(b.releaseCurve), phase);
            return;
        }
        clearOutput = true;
        stage = Idle;
        levelAtRetrigger = 0.0f;
        level = 0.0f;
        return;
    default:
        level = 0.0f;
        return;
    }
}

} // namespace orvik
