/*
 * Deals out each entry of a working copy once in random order, then refills it from the other
 * table; table B comes first after setup.
 */
#include "engine/oscillators/RandomBag.h"

#include <algorithm>
#include <cmath>

namespace orvik {

void RandomBag::setup(const float* tableA, const float* tableB, int count) {
    count_ = std::clamp(count, 0, maxCount);
    std::copy(tableA, tableA + count_, tableA_);
    std::copy(tableB, tableB + count_, tableB_);
    remaining_ = 0;
    refillFromA_ = false;
}

float RandomBag::draw() {
    if (count_ == 0)
        return 0.0f;
    if (remaining_ == 0) {
        const float* source = refillFromA_ ? tableA_ : tableB_;
        std::copy(source, source + count_, working_);
        remaining_ = count_;
        refillFromA_ = !refillFromA_;
    }
    const float r = std::fabs(generator_.next()); // 0..1 inclusive: |-2^31| x 2^-31 = 1
    // With five entries left, r = 1 would give index 5, so it is held at 4.
    const int index = std::min(static_cast<int>(r * static_cast<float>(remaining_)), remaining_ - 1);
    last_ = working_[index];
    // Closes the gap so the undealt entries stay contiguous.
    std::copy(working_ + index + 1, working_ + remaining_, working_ + index);
    --remaining_;
    return last_;
}

} // namespace orvik
