#pragma once

#include "engine/common/NoiseGenerator.h"

namespace orvik {

// A shuffled bag of values: each refill yields every value of one source table
// once, in random order, and refills alternate between the two tables (B first).
class RandomBag {
public:
    static constexpr int kMaxSize = 18;

    // size values from each table (at most kMaxSize).
    RandomBag(const float* tableA, const float* tableB, int size);

    // The bag of the note handling's drift: small pitch offsets in semitones.
    static RandomBag noteDrift();

    float draw();

    float value = 0.0f;      // last drawn
    float lastRandom = 0.0f; // the generator's last output
    int size = 0;
    int remaining = 0;
    bool useFirst = false;

private:
    float tableA_[kMaxSize] = {};
    float tableB_[kMaxSize] = {};
    float bag_[kMaxSize] = {};
    NoiseGenerator noise_;
};

} // namespace orvik
