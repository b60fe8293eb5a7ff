/*
 * Turns a block's cutoff and resonance into a ladder lane and leaves the sample loop to
 * runLadders, either for this voice alone through process or in a batch built by the caller. The
 * lane points into records and the work rows, so both must stay in place until it has run.
 */
#include "engine/filters/VerozizaFilter.h"

#include "engine/filters/FilterTables.h"

#include <algorithm>

namespace orvik {

void VerozizaFilter::reset()
{
    for (LadderState& r : records) {
        r.reset();
    }
}

LadderOutput VerozizaFilter::output(int mode)
{
    switch (mode) {
    case BP4: return LadderOutput::VerozizaBandPass;
    case HP4: return LadderOutput::VerozizaHighPass;
    case Peak: return LadderOutput::VerozizaPeak;
    default: return LadderOutput::VerozizaLowPass;
    }
}

LadderLane VerozizaFilter::lane(const FilterModelArgs& a)
{
    LadderLane l = ladderLane(a, records[0], records[1]);
    // Set for every mode, although low-pass and peak take a single pass.
    l.second[0] = &records[2];
    l.second[1] = &records[3];
    const float scale = cutoffRateScale(a.sampleRate);
    const int mode = a.mode;
    fillLadderCoefficients(l, a.n, a.cutoff, a.resonance, a.work[0], a.work[1], a.work[2], a.work[3],
                           [scale, mode](float c, float r, float& u, float& k, float& fb, float& gain) {
        const LadderCoefficients p = ladderCoefficients(ladderCutoff(c, scale));
        u = p.u;
        k = p.k;
        fb = readFilterTable(kVerozizaResonance, kFilterCurvePoints, c) * r * p.p;
        switch (mode) {
        case LP4:
            // At r = 0 the table drops out and the gain is 1; at r = 1 it is a quarter of the
            // table value.
            gain = (1.0f - r + r * readFilterTable(kVerozizaLowpassGain, kFilterCurvePoints, 0.85f * c))
                * (1.0f - 0.75f * r);
            break;
        case BP4:
            gain = (r * readFilterTable(kVerozizaBandpassGain, kFilterCurvePoints, c) + 1.0f - r) * (1.0f - 0.75f * r);
            break;
        default:
            gain = 1.0f - 0.75f * r;
            break;
        }
    });
    return l;
}

void VerozizaFilter::process(const FilterModelArgs& a)
{
    // A mode outside the list copies the input and leaves the records untouched.
    if (a.mode < LP4 || a.mode > Peak) {
        std::copy(a.inL, a.inL + a.n, a.outL);
        std::copy(a.inR, a.inR + a.n, a.outR);
        return;
    }
    const LadderLane l = lane(a);
    runLadders(&l, 1, a.n, output(a.mode));
}

} // namespace orvik
