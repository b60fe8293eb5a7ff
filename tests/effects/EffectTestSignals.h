#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <span>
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

// Uniform white noise in -amplitude..amplitude, the same for the same seed.
inline std::vector<float> whiteNoise(int n, unsigned seed, float amplitude = 0.5f) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> d(-amplitude, amplitude);
    std::vector<float> s(static_cast<std::size_t>(n) + 4, 0.0f);
    for (int i = 0; i < n; ++i)
        s[static_cast<std::size_t>(i)] = d(gen);
    return s;
}

// A burst of white noise for the first `loud` samples, then silence up to n.
inline std::vector<float> noiseBurst(int n, int loud, unsigned seed) {
    auto s = whiteNoise(n, seed);
    std::fill(s.begin() + loud, s.end(), 0.0f);
    return s;
}

// Samples from..to-1 of a signal.
inline std::span<const float> slice(const std::vector<float>& s, int from, int to) {
    return {s.data() + from, static_cast<std::size_t>(to - from)};
}

// Item k of a list parameter stored in 1000 steps.
inline float listItem(int k) { return static_cast<float>(k) * 0.001001001f; }

} // namespace orvik::test
