/*
 * Draws values without repetition until the bag is empty, then refills it from the other table.
 * The constructor clamps the size to the array capacity, and an empty bag yields 0.
 */
#include "engine/notes/RandomBag.h"

#include <cmath>

namespace orvik {

RandomBag::RandomBag(const float* tableA, const float* tableB, int count)
    : size(count < 0 ? 0 : count > kMaxSize ? kMaxSize : count)
{
    for (int i = 0; i < size; ++i) {
        tableA_[i] = tableA[i];
        tableB_[i] = tableB[i];
    }
}

RandomBag RandomBag::noteDrift()
{
    static constexpr float a[4] = {0.0f, -0.02f, 0.02f, -0.04f};
    static constexpr float b[4] = {-0.01f, 0.01f, -0.03f, 0.03f};
    return RandomBag(a, b, 4);
}

float RandomBag::draw()
{
    if (size == 0) {
        return 0.0f;
    }
    if (remaining == 0) {
        const float* source = useFirst ? tableA_ : tableB_;
        for (int i = 0; i < size; ++i) {
            bag_[i] = source[i];
        }
        remaining = size;
        useFirst = !useFirst;
    }
    lastRandom = noise_.next();
    // With 4 values left, a magnitude of 0.6 gives 2.4 and so slot 2.
    int k = static_cast<int>(std::fabs(lastRandom) * static_cast<float>(remaining));
    // The generator can return exactly −1, whose magnitude would index one past the bag.
    if (k > remaining - 1) {
        k = remaining - 1;
    }
    value = bag_[k];
    // Closing the gap keeps the undrawn values in slots 0 to remaining - 1, the range the index is
    // scaled to.
    for (int i = k; i < remaining - 1; ++i) {
        bag_[i] = bag_[i + 1];
    }
    remaining -= 1;
    return value;
}

} // namespace orvik
