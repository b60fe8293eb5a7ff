#pragma once

#include "engine/common/NoiseGenerator.h"

#include <cstdint>

namespace orvik {

// A shuffled bag of values: each refill yields the values of one source table in
// a random order without repeats; refills alternate table B, A, B, A, ...
// Oscillators draw start phases from it, note handling small detunes.
class RandomBag {
public:
    static constexpr int maxCount = 18;

    // Sets both source tables (count values each, at most maxCount) and empties
    // the bag; the next draw refills it from table B.
    void setup(const float* tableA, const float* tableB, int count);

    // The next value; refills the bag first when it is empty.
    float draw();

    float lastValue() const { return last_; }
    int remaining() const { return remaining_; }

private:
    int32_t count_ = 0;
    int32_t remaining_ = 0;
    bool refillFromA_ = false;
    float tableA_[maxCount] = {};
    float tableB_[maxCount] = {};
    NoiseGenerator generator_{NoiseGenerator::kScaleFull};
    float last_ = 0.0f;
    float working_[maxCount] = {};
};

} // namespace orvik
