#include "effects/SvfStage.h"

#include "effects/EffectTables.h"
#include "engine/common/EngineTables.h"
#include "engine/common/EngineDsp.h"

#include <algorithm>

namespace orvik {

void SvfStage::run(Channel& c, int n, const float* in, float* out, const float* f, float q) {
    float& low = c.state[SlotLow];
    float& high = c.state[SlotHigh];
    float& band = c.state[SlotBand];
    float& notch = c.state[SlotNotch];
    for (int i = 0; i < n; ++i) {
        const float x = in[i];
        notch = x - q * band;
        low += f[i] * band;
        high = notch - low;
        band += f[i] * high;
        const float first = c.state[c.output];
        notch = x - q * band;
        low += f[i] * band;
        high = notch - low;
        band += f[i] * high;
        out[i] = 0.5f * first + 0.5f * c.state[c.output];
    }
}

void SvfStage::process(int n, int sampleRate, const float* inLeft, const float* inRight, float* outLeft,
                       float* outRight, float* work, const float* control, float damping, int type) {
    std::copy(control, control + n, work);
    interpolateTable(work, svfCutoffTable.data(), static_cast<std::uint32_t>(svfCutoffTable.size()),
                     static_cast<std::uint64_t>(n));
    if (sampleRate != 44100 && sampleRate > 0) {
        const float ratio = 44100.0f / static_cast<float>(sampleRate);
        for (int i = 0; i < n; ++i)
            work[i] *= ratio;
    }
    static constexpr int selection[4] = {SlotLow, SlotBand, SlotHigh, SlotNotch};
    if (type >= 0 && type < 4)
        left_.output = right_.output = selection[type];
    run(left_, n, inLeft, outLeft, work, damping);
    run(right_, n, inRight, outRight, work, damping);
}

} // namespace orvik
