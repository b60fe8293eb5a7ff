/*
 * Fills a block's u, k and p rows from its cutoff row, sample by sample: a table read gives g,
 * scaled for the sample rate, and ladderCoefficients turns g into the pole values.
 */
#include "engine/filters/LadderFilter.h"

#include "engine/filters/FilterTables.h"

namespace orvik {

LadderCoefficients ladderCoefficients(float g)
{
    LadderCoefficients c;
    // At g = 0.5, u is (1.8 - 0.4) x 0.5 = 0.7 and k is 0.4.
    c.u = (1.8f - 0.8f * g) * g;
    c.k = 2.0f * c.u - 1.0f;
    const float w = 1.386249f * (1.0f - c.u);
    c.p = (w * w + 6.0f * w + 12.0f) / (w * w - 6.0f * w + 12.0f);
    return c;
}

void computeLadderPoles(const FilterModelArgs& a, float* u, float* k, float* p)
{
    const float* table = ladderCutoffTable();
    const float scale = cutoffRateScale(a.sampleRate);
    for (int i = 0; i < a.n; ++i) {
        const float g = readFilterTable(table, kFilterCutoffPoints, a.cutoff[i]) * scale;
        const LadderCoefficients c = ladderCoefficients(g);
        u[i] = c.u;
        k[i] = c.k;
        p[i] = c.p;
    }
}

} // namespace orvik
