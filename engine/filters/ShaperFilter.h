#pragma once

#include "engine/filters/FilterModelArgs.h"

#include <cstdint>

namespace orvik {

// Waveshaper run four times oversampled (the held input through a 16-tap
// low-pass), driven by the resonance, then a low-cut and high-cut pair swept
// by the cutoff: the lower half of the range closes the high-cut, the upper
// half raises the low-cut.
class ShaperFilter {
public:
    enum Mode { Saturate = 0, Foldback = 1 };

    static constexpr int kTaps = 16;

    ShaperFilter();

    void process(const FilterModelArgs& a);
    void reset();

    // The oversampling low-pass, taps in reverse so a window of the doubled
    // ring lines up with them.
    float reversedFir[kTaps] = {};
    // Each ring is stored twice over (writes go to pos and pos + 16) so the
    // last 16 values always sit contiguously at pos + 1 .. pos + 16.
    int32_t ringPos = 0;
    float ring[2][2 * kTaps] = {};
    // Post filter: left low-cut, left high-cut, right low-cut, right high-cut.
    float post[4] = {};
};

} // namespace orvik
