#pragma once

#include "engine/common/EngineDsp.h"
#include "engine/filters/FilterModelArgs.h"
#include "engine/filters/LadderFilter.h"

#include <bit>
#include <cstdint>

namespace orvik {

// The output a ladder slot takes, by model and mode.
enum class LadderOutput : int32_t {
    VerozizaLowPass, // in x 2, one pass with feedback, y' x 0.5
    VerozizaBandPass, // in x 0.6, y' - o1 without feedback, x 4.3, again with feedback, x 0.215
    VerozizaHighPass, // in x 0.6, x - y' without feedback, x 4.3, again with feedback, x 0.5
    VerozizaPeak,     // in x 2, one pass with feedback, (in + y' - o1) x 0.5
    ZadivPole1,       // one pass with feedback, tapped after pole 1 .. 4
    ZadivPole2,
    ZadivPole3,
    ZadivPole4,
};

// One voice's ladder slot for one block: its records, buffers and coefficients.
// Every output is finally scaled by the lane's gain.
struct LadderLane {
    LadderState* first[2] = {nullptr, nullptr};  // left and right records of the (first) pass
    LadderState* second[2] = {nullptr, nullptr}; // the second pass's records, null when the model has none
    const float* inL = nullptr;
    const float* inR = nullptr;
    float* outL = nullptr;
    float* outR = nullptr;
    // Per-sample coefficients, or (all null) the block values below.
    const float* u = nullptr;
    const float* k = nullptr;
    const float* fb = nullptr;
    const float* gain = nullptr;
    float u0 = 0.0f, k0 = 0.0f, fb0 = 0.0f, gain0 = 1.0f;
    // 1 where the lane's records clear before the sample; null: never this block.
    const int32_t* resets = nullptr;
    // Both channels take the same input and hold the same records (channelsAgree):
    // only the left is computed and the right becomes a copy of it, as computing
    // it would give.
    bool mono = false;
};

// A lane over a model's arguments: its buffers, the left and right records of
// the first pass, and the retrigger flags when the state clears on them.
inline LadderLane ladderLane(const FilterModelArgs& a, LadderState& left, LadderState& right) {
    LadderLane l;
    l.first[0] = &left;
    l.first[1] = &right;
    l.inL = a.inL;
    l.inR = a.inR;
    l.outL = a.outL;
    l.outR = a.outR;
    l.resets = a.clearOnRetrigger ? a.retrigger : nullptr;
    return l;
}

// Runs up to four lanes side by side, one SIMD lane each; each lane computes
// exactly what the ladder would for its voice alone. When every lane is mono the
// right channels are not computed but copied.
void runLadders(const LadderLane* lanes, int count, int n, LadderOutput output);

// Whether a lane's two channels are one: the same input samples and the same
// records, bit for bit, so that they would run the same steps to the same results.
bool channelsAgree(const LadderLane& lane, int n);

// Whether two control values are the same number, bit for bit.
inline bool sameValue(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// Fills a lane's coefficients for cutoff and resonance rows of n samples: one
// value for the block when both rows are constant, else per-sample values in
// u, k, fb and gain (n floats each), each sample computed as `coefficients`
// says, or copied from the previous sample when its inputs did not change.
// `coefficients`(cutoff, resonance, out u, out k, out fb, out gain).
template <class Coefficients>
void fillLadderCoefficients(LadderLane& lane, int n, const float* cut, const float* res, float* u, float* k,
                            float* fb, float* gain, Coefficients coefficients) {
    if (n <= 0 || (isSteadyRow(cut, n) && isSteadyRow(res, n))) {
        coefficients(n > 0 ? cut[0] : 0.0f, n > 0 ? res[0] : 0.0f, lane.u0, lane.k0, lane.fb0, lane.gain0);
        lane.u = lane.k = lane.fb = lane.gain = nullptr;
        return;
    }
    coefficients(cut[0], res[0], u[0], k[0], fb[0], gain[0]);
    for (int i = 1; i < n; ++i) {
        if (sameValue(cut[i], cut[i - 1]) && sameValue(res[i], res[i - 1])) {
            u[i] = u[i - 1];
            k[i] = k[i - 1];
            fb[i] = fb[i - 1];
            gain[i] = gain[i - 1];
        } else {
            coefficients(cut[i], res[i], u[i], k[i], fb[i], gain[i]);
        }
    }
    lane.u = u;
    lane.k = k;
    lane.fb = fb;
    lane.gain = gain;
}

} // namespace orvik
