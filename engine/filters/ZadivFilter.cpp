#include "engine/filters/ZadivFilter.h"

#include "engine/filters/FilterTables.h"

namespace orvik {

void ZadivFilter::reset()
{
    records[0].reset();
    records[1].reset();
}

void ZadivFilter::process(const FilterModelArgs& a)
{
    float* u = a.work[0];
    float* k = a.work[1];
    float* fb = a.work[2];
    float* gain = a.work[3];
    computeLadderPoles(a, u, k, fb);
    for (int i = 0; i < a.n; ++i) {
        const float r = a.resonance[i];
        fb[i] = readFilterTable(kZadivResonance, kFilterCurvePoints, a.cutoff[i]) * r * 0.955f * fb[i];
        gain[i] = 1.0f - 0.3f * r;
    }

    float* in[2] = {a.inL, a.inR};
    float* out[2] = {a.outL, a.outR};
    for (int ch = 0; ch < 2; ++ch) {
        LadderState& s = records[ch];
        const float* x = in[ch];
        float* y = out[ch];
        for (int i = 0; i < a.n; ++i) {
            if (a.resetAt(i)) {
                s.reset();
            }
            const LadderTaps t = ladderStep(s, x[i], u[i], k[i], fb[i]);
            float tap;
            switch (a.mode) {
            case LP1: tap = t.o1; break;
            case LP2: tap = t.o2; break;
            case LP3: tap = t.o3; break;
            default: tap = t.y; break;
            }
            y[i] = tap * gain[i];
        }
    }
}

} // namespace orvik
