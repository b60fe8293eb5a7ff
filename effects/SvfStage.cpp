/*
 * Filters a stereo block with a state-variable recursion that runs twice on each input sample and
 * averages the two results. process first turns the control into one coefficient per sample in
 * work, then settles which of the four outputs is heard, and hands over to runPair, or to run for
 * each channel if the selections differ. The channel state carries over between calls, so blocks
 * must arrive in playing order.
 */
#include "effects/SvfStage.h"

#include "effects/EffectTables.h"
#include "engine/common/EngineTables.h"
#include "engine/common/EngineDsp.h"

#include <algorithm>

namespace orvik {

namespace {

// The fields follow the order of the Slot enum, which the copies in and out of runPair rely on.
struct SvfState {
    float low, high, band, notch;
};

// The order matters: notch and low use the old band, high uses the new low, and band uses the new
// high. From rest with x = 1, f = 0.5, q = 1, the first pass gives low 0 and band 0.5, the second
// low 0.25, so the low-pass output is 0.125.
inline void iterate(SvfState& s, float x, float f, float q) {
    s.notch = x - q * s.band;
    s.low += f * s.band;
    s.high = s.notch - s.low;
    s.band += f * s.high;
}

template <int Slot>
inline float selected(const SvfState& s) {
    if constexpr (Slot == 0)
        return s.low;
    else if constexpr (Slot == 1)
        return s.high;
    else if constexpr (Slot == 2)
        return s.band;
    else
        return s.notch;
}

// Both channels in one pass so their recursions overlap, the states in locals
// (the samples cannot alias them). The same arithmetic as one channel at a time.
template <int Slot>
void runPair(float (&left)[4], float (&right)[4], int n, const float* inL, const float* inR, float* outL,
             float* outR, const float* f, float q) {
    SvfState a{left[0], left[1], left[2], left[3]};
    SvfState b{right[0], right[1], right[2], right[3]};
    for (int i = 0; i < n; ++i) {
        // Both inputs are read before either output is written, so the filter can work in place.
        const float xL = inL[i], xR = inR[i], fi = f[i];
        iterate(a, xL, fi, q);
        iterate(b, xR, fi, q);
        const float firstL = selected<Slot>(a), firstR = selected<Slot>(b);
        iterate(a, xL, fi, q);
        iterate(b, xR, fi, q);
        outL[i] = 0.5f * firstL + 0.5f * selected<Slot>(a);
        outR[i] = 0.5f * firstR + 0.5f * selected<Slot>(b);
    }
    left[0] = a.low, left[1] = a.high, left[2] = a.band, left[3] = a.notch;
    right[0] = b.low, right[1] = b.high, right[2] = b.band, right[3] = b.notch;
}

} // namespace

// The same recursion as iterate for one channel, with the output slot looked up at run time.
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
    // The steps below overwrite work, and the copy keeps the caller's control intact.
    std::copy(control, control + n, work);
    interpolateTable(work, svfCutoffTable.data(), static_cast<std::uint32_t>(svfCutoffTable.size()),
                     static_cast<std::uint64_t>(n));
    // The table is used unchanged at 44100 Hz. A rate of zero or less also skips the scaling.
    if (sampleRate != 44100 && sampleRate > 0) {
        const float scale = cutoffRateScale(sampleRate);
        const float top = svfCutoffTable.back();
        for (int i = 0; i < n; ++i)
            work[i] = rateScaledCutoff(work[i], scale, top);
    }
    // Type and Slot number the outputs differently: type 1, band-pass, is slot 2.
    static constexpr int selection[4] = {SlotLow, SlotBand, SlotHigh, SlotNotch};
    if (type >= 0 && type < 4)
        left_.output = right_.output = selection[type];
    if (left_.output != right_.output) {
        run(left_, n, inLeft, outLeft, work, damping);
        run(right_, n, inRight, outRight, work, damping);
        return;
    }
    // Choosing the slot once per block keeps the selection out of the sample loop.
    switch (left_.output) {
    case SlotLow: runPair<SlotLow>(left_.state, right_.state, n, inLeft, inRight, outLeft, outRight, work, damping); break;
    case SlotHigh: runPair<SlotHigh>(left_.state, right_.state, n, inLeft, inRight, outLeft, outRight, work, damping); break;
    case SlotBand: runPair<SlotBand>(left_.state, right_.state, n, inLeft, inRight, outLeft, outRight, work, damping); break;
    default: runPair<SlotNotch>(left_.state, right_.state, n, inLeft, inRight, outLeft, outRight, work, damping); break;
    }
}

} // namespace orvik
