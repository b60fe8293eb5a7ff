#include "engine/envelopes/EnvelopeGenerator.h"

#include "engine/envelopes/EnvelopeTables.h"
#include "engine/envelopes/HoldPhase.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Samples i .. end - 1 of a stage along its curve: the phase steps on, and
// while it stays below 1 the level is from + span x shape(curve(phase)), where the
// curve is the table read (a Lin curve, no table: the phase itself) and the shape
// is the curve value itself or, for the Exp1 decay's main part, 0.8 x c + 0.2.
// Returns the sample whose phase reached 1 (the next stage
// takes it over), or end.
//
// Four samples go at a time where that gives the same numbers: their phases are
// stepped one by one as the single-sample loop steps them, and while all four stay
// below 1 and between the same two table points, the four levels are worked out
// side by side, each lane with the single-sample loop's operations in its order.
// Anything else (a phase reaching 1, a table point crossed, a NaN) takes one sample
// the plain way.
template <bool Exp1Main>
int runCurve(float* out, int i, int end, float& phase, float step, float from, float span, float& level,
             const float* table)
{
    auto shapeOf = [](float c) { return Exp1Main ? 0.8f * c + 0.2f : c; };
    float ph = phase, lv = level;
#if defined(__SSE2__)
    const __m128 fromV = _mm_set1_ps(from), spanV = _mm_set1_ps(span), one = _mm_set1_ps(1.0f);
    const __m128 points = _mm_set1_ps(static_cast<float>(kEnvelopeTablePoints - 1));
    int pointK = -1; // the table point whose value and rise a and d hold
    __m128 a = _mm_setzero_ps(), d = _mm_setzero_ps();
#endif
    while (i < end) {
#if defined(__SSE2__)
        if (i + 4 <= end) {
            const float p1 = ph + step, p2 = p1 + step, p3 = p2 + step, p4 = p3 + step;
            const __m128 x = _mm_setr_ps(p1, p2, p3, p4);
            bool run = _mm_movemask_ps(_mm_cmplt_ps(x, one)) == 0xF;
            __m128 c = x;
            if (run && table) {
                const __m128 p = _mm_mul_ps(x, points);
                const __m128i k = _mm_cvttps_epi32(p);
                const int k0 = _mm_cvtsi128_si32(k);
                run = static_cast<unsigned>(k0) < kEnvelopeTablePoints - 1 &&
                      _mm_movemask_epi8(_mm_cmpeq_epi32(k, _mm_set1_epi32(k0))) == 0xFFFF;
                if (run) {
                    if (k0 != pointK) {
                        pointK = k0;
                        a = _mm_set1_ps(table[k0]);
                        d = _mm_set1_ps(table[k0 + 1] - table[k0]);
                    }
                    c = _mm_add_ps(a, _mm_mul_ps(d, _mm_sub_ps(p, _mm_cvtepi32_ps(k))));
                }
            }
            if (run) {
                if constexpr (Exp1Main)
                    c = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(0.8f), c), _mm_set1_ps(0.2f));
                _mm_storeu_ps(out + i, _mm_add_ps(fromV, _mm_mul_ps(spanV, c)));
                ph = p4;
                lv = out[i + 3];
                i += 4;
                continue;
            }
        }
#endif
        ph += step;
        if (!(ph < 1.0f)) {
            break;
        }
        const float c = table ? readEnvelopeCurveInStage(table, ph) : ph;
        lv = from + span * shapeOf(c);
        out[i] = lv;
        ++i;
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
            // "Lin" curves (no table) use the phase itself.
            i = runCurve<false>(out, i, end, ph, attackIncrement, from, sp, lv, attackTable(b.attackCurve));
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
                        i = runCurve<true>(out, i, end, ph, step, from, sp, lv, kDecayExp1MainCurve);
                        break;
                    }
                    const float quick = f > 1.0f ? 0.0f : 0.2f * sp * readEnvelopeCurveInStage(kDecayExp1FastCurve, f);
                    lv = from + sp * (0.8f * readEnvelopeCurveInStage(kDecayExp1MainCurve, ph) + 0.2f) - quick;
                    out[i] = lv;
                }
            } else {
                i = runCurve<false>(out, i, end, ph, step, from, sp, lv, decayTable(b.decayCurve));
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
            i = runCurve<false>(out, i, end, ph, b.slopeRate, from, sp, lv, slopeTable(b.slopeCurve));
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
            i = runCurve<false>(out, i, end, ph, b.releaseRate, from, sp, lv, releaseTable(b.releaseCurve));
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
