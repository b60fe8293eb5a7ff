#include "engine/envelopes/EnvelopeGenerator.h"

#include "engine/envelopes/EnvelopeTables.h"
#include "engine/envelopes/HoldPhase.h"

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
    return table ? readEnvelopeCurveInStage(table, phase) : phase;
}

// Samples i .. end - 1 of a stage along its curve: the phase steps on, and
// while it stays below 1 the level is from + span x curve(phase). Returns the
// sample whose phase reached 1 (the next stage takes it over), or end.
template <class Curve>
int runCurve(float* out, int i, int end, float& phase, float step, float from, float span, float& level, Curve curve)
{
    float ph = phase, lv = level;
    for (; i < end; ++i) {
        ph += step;
        if (!(ph < 1.0f)) {
            break;
        }
        lv = from + span * curve(ph);
        out[i] = lv;
    }
    phase = ph;
    level = lv;
    return i;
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
                                const EnvelopeBlockValues& v, float* out, bool gates)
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

    if (!gates) {
        runStages(b, sampleRate, out, 0, n);
        previousStage = stage;
        return;
    }
    int i = 0;
    while (i < n) {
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
        // Up to the next gate the stages run without looking at the records.
        int end = i + 1;
        while (end + 4 <= n && (records[end].gate | records[end + 1].gate | records[end + 2].gate |
                                records[end + 3].gate) == 0) {
            end += 4;
        }
        while (end < n && records[end].gate == 0) {
            ++end;
        }
        runStages(b, sampleRate, out, i, end);
        i = end;
    }
    previousStage = stage;
}

void EnvelopeGenerator::runStages(const EnvelopeBlockValues& b, float sampleRate, float* out, int i, int end)
{
    // The state lives in locals while the output is written (a store to the
    // output could otherwise be taken to change it).
    int32_t st = stage;
    float ph = phase, from = start, sp = span, lv = level, fast = fastPhase, fastStep = fastIncrement;
    while (i < end) {
        switch (st) {
        case Attack: {
            const float* table = attackTable(b.attackCurve);
            i = runCurve(out, i, end, ph, attackIncrement, from, sp, lv, [table](float x) { return shape(table, x); });
            if (i < end) {
                // The decay takes over on this very sample.
                st = Decay;
                from = 1.0f;
                fast = 0.0f;
                fastStep = kFastDecayHz / sampleRate;
                sp = b.sustain - 1.0f;
                ph -= 1.0f;
            }
            break;
        }
        case Decay: {
            const float step = b.decayRate;
            if (b.decayCurve == 2) {
                for (; i < end; ++i) {
                    ph += step;
                    if (!(ph < 1.0f)) {
                        break;
                    }
                    const float f = fast;
                    fast += fastStep;
                    if (f > 1.0f && fastStep > 0.0f) {
                        // The fast part has ended for good: only the main curve from here.
                        lv = from + sp * (0.8f * readEnvelopeCurveInStage(kDecayExp1MainCurve, ph) + 0.2f) - 0.0f;
                        out[i++] = lv;
                        // fast stays past 1 from here, counted on or not: only the test above reads it.
                        for (; i < end; ++i) {
                            ph += step;
                            if (!(ph < 1.0f)) {
                                break;
                            }
                            lv = from + sp * (0.8f * readEnvelopeCurveInStage(kDecayExp1MainCurve, ph) + 0.2f) - 0.0f;
                            out[i] = lv;
                        }
                        break;
                    }
                    const float quick = f > 1.0f ? 0.0f : 0.2f * sp * readEnvelopeCurveInStage(kDecayExp1FastCurve, f);
                    lv = from + sp * (0.8f * readEnvelopeCurveInStage(kDecayExp1MainCurve, ph) + 0.2f) - quick;
                    out[i] = lv;
                }
            } else {
                const float* table = decayTable(b.decayCurve);
                i = runCurve(out, i, end, ph, step, from, sp, lv,
                             [table](float x) { return readEnvelopeCurveInStage(table, x); });
            }
            if (i < end) {
                // The slope takes over on this very sample.
                st = Slope;
                from = b.sustain;
                sp = b.slopeLevel - b.sustain;
                ph -= 1.0f;
            }
            break;
        }
        case Slope: {
            const float* table = slopeTable(b.slopeCurve);
            i = runCurve(out, i, end, ph, b.slopeRate, from, sp, lv, [table](float x) { return shape(table, x); });
            if (i < end) {
                lv = b.slopeLevel;
                st = Hold;
                out[i++] = lv;
            }
            break;
        }
        case Hold:
            lv = b.slopeLevel;
            for (int j = i; j < end; ++j) {
                out[j] = lv;
            }
            ph = advancePhase(ph, kHoldPhaseStep, end - i);
            i = end;
            break;
        case Release: {
            const float* table = releaseTable(b.releaseCurve);
            i = runCurve(out, i, end, ph, b.releaseRate, from, sp, lv,
                         [table](float x) { return readEnvelopeCurveInStage(table, x); });
            if (i < end) {
                clearOutput = true;
                st = Idle;
                levelAtRetrigger = 0.0f;
                lv = 0.0f;
                out[i++] = lv;
            }
            break;
        }
        default:
            lv = 0.0f;
            for (; i < end; ++i) {
                out[i] = lv;
            }
            break;
        }
    }
    stage = st;
    phase = ph;
    start = from;
    span = sp;
    level = lv;
    fastPhase = fast;
    fastIncrement = fastStep;
}

} // namespace orvik
