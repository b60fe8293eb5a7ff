#pragma once

#include "engine/filters/FilterModelArgs.h"
#include "engine/filters/LadderBatch.h"

namespace orvik {

// The ladder with a low-pass tap after each pole: one to four poles.
class ZadivFilter {
public:
    enum Mode { LP1 = 0, LP2 = 1, LP3 = 2, LP4 = 3 };

    void process(const FilterModelArgs& a);
    void reset();

    // This voice's slot as one lane of a batch (runLadders), its per-sample
    // coefficients in the args' work buffers.
    LadderLane lane(const FilterModelArgs& a);
    static LadderOutput output(int mode);

    LadderState records[2]; // left, right
};

} // namespace orvik
