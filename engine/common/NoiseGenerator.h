/*
 * Produces repeatable noise from two integers: equal seeds give equal sequences.
 */
#pragma once

#include <cstdint>

namespace orvik {

// A cheap xor-add noise source. scale 2^-31 gives [-1, 1), 2^-32 gives [-0.5, 0.5).
struct NoiseGenerator {
    static constexpr float kScaleFull = 4.656613e-10f; // 2^-31
    static constexpr float kScaleHalf = 2.3283064e-10f; // 2^-32

    float scale = kScaleFull;
    uint32_t s1 = 0x67452301u;
    uint32_t s2 = 0xefcdab89u;

    explicit NoiseGenerator(float outputScale = kScaleFull) : scale(outputScale) {}

    // Outputs s2 before stepping, so the first default value is about -0.1265. s2 must add the
    // already updated s1; unsigned wraparound is part of the sequence.
    float next() {
        const float out = static_cast<float>(static_cast<int32_t>(s2)) * scale;
        s1 ^= s2;
        s2 += s1;
        return out;
    }
};

} // namespace orvik
