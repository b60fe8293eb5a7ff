#pragma once

#include <cmath>

namespace orvik {

// Filter state below this (about −300 dB) is inaudible; setting it to exactly
// zero keeps decaying tails out of slow denormal arithmetic whatever the
// thread's floating-point mode.
inline constexpr float kTinyState = 1e-15f;

inline float flushTiny(float v)
{
    return std::fabs(v) < kTinyState ? 0.0f : v;
}

inline void flushTiny(float* state, int count)
{
    for (int i = 0; i < count; ++i) {
        state[i] = flushTiny(state[i]);
    }
}

} // namespace orvik
