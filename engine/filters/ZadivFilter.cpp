/*
 * Runs a stereo ladder low-pass for one voice: lane() writes per-sample coefficients into the
 * args' work buffers, and process() passes that lane to runLadders as a batch of one.
 */
#include "engine/filters/ZadivFilter.h"

#include "engine/filters/FilterTables.h"

namespace orvik {

void ZadivFilter::reset()
{
    records[0].reset();
    records[1].reset();
}

LadderOutput ZadivFilter::output(int mode)
{
    switch (mode) {
    case LP1: return LadderOutput::ZadivPole1;
    case LP2: return LadderOutput::ZadivPole2;
    case LP3: return LadderOutput::ZadivPole3;
    // A mode outside the first three, even an out-of-range one, gets the four-pole tap.
    default: return LadderOutput::ZadivPole4;
    }
}

LadderLane ZadivFilter::lane(const FilterModelArgs& a)
{
    LadderLane l = ladderLane(a, records[0], records[1]);
    const float scale = cutoffRateScale(a.sampleRate);
    fillLadderCoefficients(l, a.n, a.cutoff, a.resonance, a.work[0], a.work[1], a.work[2], a.work[3],
                           [scale](float c, float r, float& u, float& k, float& fb, float& gain) {
        const LadderCoefficients p = ladderCoefficients(ladderCutoff(c, scale));
        u = p.u;
        k = p.k;
        // Feedback follows both cutoff and resonance, while the output gain below drops with
        // resonance alone, from 1 at r = 0 to 0.7 at r = 1.
        fb = readFilterTable(kZadivResonance, kFilterCurvePoints, c) * r * 0.955f * p.p;
        gain = 1.0f - 0.3f * r;
    });
    return l;
}

void ZadivFilter::process(const FilterModelArgs& a)
{
    const LadderLane l = lane(a);
    runLadders(&l, 1, a.n, output(a.mode));
}

} // namespace orvik
