#include "engine/filters/VerozizaFilter.h"

#include "engine/filters/FilterTables.h"

namespace orvik {

void VerozizaFilter::reset()
{
    for (LadderState& r : records) {
        r.reset();
    }
}

void VerozizaFilter::process(const FilterModelArgs& a)
{
    float* u = a.work[0];
    float* k = a.work[1];
    float* fb = a.work[2];
    float* gain = a.work[3];
    computeLadderPoles(a, u, k, fb);
    for (int i = 0; i < a.n; ++i) {
        const float c = a.cutoff[i];
        const float r = a.resonance[i];
        fb[i] = readFilterTable(kVerozizaResonance, kFilterCurvePoints, c) * r * fb[i];
        switch (a.mode) {
        case LP4:
            gain[i] = (1.0f - r + r * readFilterTable(kVerozizaLowpassGain, kFilterCurvePoints, 0.85f * c))
                * (1.0f - 0.75f * r);
            break;
        case BP4:
            gain[i] = (r * readFilterTable(kVerozizaBandpassGain, kFilterCurvePoints, c) + 1.0f - r)
                * (1.0f - 0.75f * r);
            break;
        default:
            gain[i] = 1.0f - 0.75f * r;
            break;
        }
    }

    // Band-pass and high-pass: the tap of a pass without feedback, lifted by
    // 4.3, through a second pass with the feedback and the same tap.
    const auto bandTap = [](const LadderTaps& t) { return t.y - t.o1; };
    const auto highTap = [](const LadderTaps& t) { return t.x - t.y; };
    const auto twoPass = [&](LadderState& first, LadderState& second, float& x, int i, auto tap, float outScale) {
        x *= 0.6f;
        const float mid = tap(ladderStep(first, x, u[i], k[i], 0.0f)) * 4.3f;
        return tap(ladderStep(second, mid, u[i], k[i], fb[i])) * outScale * gain[i];
    };

    float* in[2] = {a.inL, a.inR};
    float* out[2] = {a.outL, a.outR};
    for (int ch = 0; ch < 2; ++ch) {
        LadderState& first = records[ch];
        LadderState& second = records[ch + 2];
        float* x = in[ch];
        float* y = out[ch];
        for (int i = 0; i < a.n; ++i) {
            if (a.resetAt(i)) {
                first.reset();
                second.reset();
            }
            switch (a.mode) {
            case LP4: {
                x[i] *= 2.0f;
                const LadderTaps t = ladderStep(first, x[i], u[i], k[i], fb[i]);
                y[i] = t.y * 0.5f * gain[i];
                break;
            }
            case BP4:
                y[i] = twoPass(first, second, x[i], i, bandTap, 0.215f);
                break;
            case HP4:
                y[i] = twoPass(first, second, x[i], i, highTap, 0.5f);
                break;
            case Peak: {
                x[i] *= 2.0f;
                const LadderTaps t = ladderStep(first, x[i], u[i], k[i], fb[i]);
                y[i] = (x[i] + (t.y - t.o1)) * 0.5f * gain[i];
                break;
            }
            default:
                y[i] = x[i];
                break;
            }
        }
    }
}

} // namespace orvik
