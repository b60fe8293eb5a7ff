/*
 * Runs two four-stage ladder filters over a stereo block, one channel after the other. For each
 * sample both turn the cutoff into coefficients with poles(), derive a feedback amount from a
 * resonance table, clear the state if a reset falls there, and call ladderStep(). The modes differ
 * in which of the returned taps they mix and, in veroziza(), in whether a second ladder pass
 * follows the first.
 */
#pragma once

// The ladder models as plain per-voice, per-sample code: the reference the
// engine's batched ladders must reproduce bit for bit.

#include "engine/filters/FilterModelArgs.h"
#include "engine/filters/FilterTables.h"
#include "engine/filters/LadderFilter.h"

namespace orvik::reference {

struct Taps {
    float x, o1, o2, o3, y;
};

// Each stage combines its input, its previous input and its own previous output. Feedback uses the
// previous sample's y, so there is no loop to solve within a sample; only the last stage goes
// through ladderShape, and that shaped value is what is fed back.
inline Taps ladderStep(LadderState& s, float in, float u, float k, float fb) {
    Taps t;
    t.x = in - s.y * fb;
    t.o1 = u * (t.x + s.x1) - k * s.s1;
    t.o2 = u * (t.o1 + s.x2) - k * s.s2;
    t.o3 = u * (t.o2 + s.x3) - k * s.s3;
    t.y = ladderShape(u * (t.o3 + s.x4) - k * s.y);
    // Replaced in one go after all four stages have read the old values. The stage outputs come
    // first, then the input each stage just consumed, so o1 to o3 appear twice.
    s = LadderState{t.o1, t.o2, t.o3, t.y, t.x, t.o1, t.o2, t.o3};
    return t;
}

inline LadderCoefficients poles(float cutoff, int sampleRate) {
    return ladderCoefficients(readFilterTable(ladderCutoffTable(), kFilterCutoffPoints, cutoff) *
                              cutoffRateScale(sampleRate));
}

// records: left, right first pass, then left, right second pass. Scales its inputs in place.
inline void veroziza(LadderState* records, const FilterModelArgs& a) {
    for (int ch = 0; ch < 2; ++ch) {
        float* x = ch == 0 ? a.inL : a.inR;
        float* y = ch == 0 ? a.outL : a.outR;
        LadderState& first = records[ch];
        LadderState& second = records[ch + 2];
        for (int i = 0; i < a.n; ++i) {
            const float c = a.cutoff[i], r = a.resonance[i];
            const LadderCoefficients p = poles(c, a.sampleRate);
            const float fb = readFilterTable(kVerozizaResonance, kFilterCurvePoints, c) * r * p.p;
            // Both passes are cleared before the sample is filtered, even in the modes that run
            // only the first.
            if (a.resetAt(i)) {
                first.reset();
                second.reset();
            }
            switch (a.mode) {
            case 0: {
                // Resonance blends the gain from 1 towards the table value while lowering the
                // whole. At r = 0 the gain is 1 and the input's factor 2 cancels the output's 0.5;
                // at r = 1 a quarter of the table value remains.
                const float gain = (1.0f - r + r * readFilterTable(kVerozizaLowpassGain, kFilterCurvePoints, 0.85f * c)) *
                                   (1.0f - 0.75f * r);
                x[i] *= 2.0f;
                y[i] = ladderStep(first, x[i], p.u, p.k, fb).y * 0.5f * gain;
                break;
            }
            case 1: {
                const float gain = (r * readFilterTable(kVerozizaBandpassGain, kFilterCurvePoints, c) + 1.0f - r) *
                                   (1.0f - 0.75f * r);
                x[i] *= 0.6f;
                // The first pass runs without feedback; resonance enters only in the second, which
                // filters the difference of two taps of the first.
                const Taps t1 = ladderStep(first, x[i], p.u, p.k, 0.0f);
                const Taps t2 = ladderStep(second, (t1.y - t1.o1) * 4.3f, p.u, p.k, fb);
                y[i] = (t2.y - t2.o1) * 0.215f * gain;
                break;
            }
            case 2: {
                x[i] *= 0.6f;
                const Taps t1 = ladderStep(first, x[i], p.u, p.k, 0.0f);
                const Taps t2 = ladderStep(second, (t1.x - t1.y) * 4.3f, p.u, p.k, fb);
                y[i] = (t2.x - t2.y) * 0.5f * (1.0f - 0.75f * r);
                break;
            }
            default: {
                x[i] *= 2.0f;
                const Taps t = ladderStep(first, x[i], p.u, p.k, fb);
                y[i] = (x[i] + (t.y - t.o1)) * 0.5f * (1.0f - 0.75f * r);
                break;
            }
            }
        }
    }
}

// records: left, right.
inline void zadiv(LadderState* records, const FilterModelArgs& a) {
    for (int ch = 0; ch < 2; ++ch) {
        const float* x = ch == 0 ? a.inL : a.inR;
        float* y = ch == 0 ? a.outL : a.outR;
        LadderState& s = records[ch];
        for (int i = 0; i < a.n; ++i) {
            const float c = a.cutoff[i], r = a.resonance[i];
            const LadderCoefficients p = poles(c, a.sampleRate);
            const float fb = readFilterTable(kZadivResonance, kFilterCurvePoints, c) * r * 0.955f * p.p;
            if (a.resetAt(i))
                s.reset();
            const Taps t = ladderStep(s, x[i], p.u, p.k, fb);
            // The mode only picks the stage to listen to. Feedback comes from the fourth stage in
            // every mode, so the recursion and the stored state do not depend on the mode.
            const float tap = a.mode == 0 ? t.o1 : a.mode == 1 ? t.o2 : a.mode == 2 ? t.o3 : t.y;
            y[i] = tap * (1.0f - 0.3f * r);
        }
    }
}

} // namespace orvik::reference
