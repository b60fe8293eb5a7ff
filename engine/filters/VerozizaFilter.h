#pragma once

#include "engine/filters/FilterModelArgs.h"
#include "engine/filters/LadderBatch.h"

namespace orvik {

// Four-pole ladder with low-pass, band-pass, high-pass and peak outputs. The
// band-pass and high-pass modes run a second pass (with the feedback) over the
// first pass's output for their steeper skirts.
class VerozizaFilter {
public:
    enum Mode { LP4 = 0, BP4 = 1, HP4 = 2, Peak = 3 };

    void process(const FilterModelArgs& a);
    void reset();

    // This voice's slot as one lane of a batch (runLadders), its per-sample
    // coefficients in the args' work buffers; the args' input buffers are not
    // scaled in place.
    LadderLane lane(const FilterModelArgs& a);
    static LadderOutput output(int mode);

    // 0 = left first pass, 1 = right first pass, 2 = left second pass, 3 = right second pass.
    LadderState records[4];
};

} // namespace orvik
