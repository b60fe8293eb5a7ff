#pragma once

#include <cmath>

namespace orvik {

// Decoding of normalised parameter values (0-1) inside the engine. Every list
// decoding is clamped to its item range and a non-finite value counts as 0, so a
// corrupt preset or a host sending out-of-range automation cannot index past a table.

inline float finiteOrZero(float v) { return std::isfinite(v) ? v : 0.0f; }

// A list with 1000 steps: int(v x 999.99), 0-999.
inline int decodeItem1000(float v) {
    const float x = finiteOrZero(v) * 999.99f;
    if (x <= 0.0f)
        return 0;
    if (x >= 999.0f)
        return 999;
    return static_cast<int>(x);
}

// A list of `count` items stored as k / (count - 1): int(v x (count - 0.01)), 0..count-1.
inline int decodeChoice(float v, int count) {
    if (count <= 1)
        return 0;
    const float x = finiteOrZero(v) * (static_cast<float>(count) - 0.01f);
    if (x <= 0.0f)
        return 0;
    if (x >= static_cast<float>(count - 1))
        return count - 1;
    return static_cast<int>(x);
}

// A list with 1000 steps whose valid items are 0..count-1 (clamped).
inline int decodeItem1000(float v, int count) {
    const int item = decodeItem1000(v);
    return item < count ? item : count - 1;
}

// A switch: int(v x 1.99), 0 or 1.
inline int decodeSwitch(float v) { return decodeChoice(v, 2); }

// A bipolar value: 2v - 1.
inline float decodeBipolar(float v) { return 2.0f * finiteOrZero(v) - 1.0f; }

} // namespace orvik
