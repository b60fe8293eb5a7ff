#pragma once

#include <cmath>
#include <numbers>
#include <vector>

namespace orvik::test {

inline std::vector<float> sineWave(double hz, double sampleRate, int n, float amplitude = 1.0f) {
    std::vector<float> s(static_cast<std::size_t>(n) + 4, 0.0f); // slack for group-of-4 helpers
    for (int i = 0; i < n; ++i)
        s[static_cast<std::size_t>(i)] =
            amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / sampleRate));
    return s;
}

inline std::vector<float> impulse(int n, int at = 0) {
    std::vector<float> s(static_cast<std::size_t>(n) + 4, 0.0f);
    s[static_cast<std::size_t>(at)] = 1.0f;
    return s;
}

// Index of the largest magnitude sample at or after `from`.
inline int peakIndex(const std::vector<float>& s, int from, int to) {
    int best = from;
    for (int i = from; i < to; ++i)
        if (std::fabs(s[static_cast<std::size_t>(i)]) > std::fabs(s[static_cast<std::size_t>(best)]))
            best = i;
    return best;
}

} // namespace orvik::test
