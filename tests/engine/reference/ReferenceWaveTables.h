/*
 * Builds wave cycles by placing harmonics in a complex spectrum and transforming it to points.
 * waveLevels() makes eight versions of one recipe with fewer and fewer harmonics, and sawCycle()
 * makes a sawtooth whose upper partials fade out according to the note. Both go through
 * synthesize(), which calls fft(), and pass the points to storeCycle().
 */
#pragma once

// The wave tables as first built: one plain complex transform per cycle. The
// reference the engine's tables must match to within -120 dBFS.

#include "engine/wavetables/CycleFormat.h"
#include "engine/wavetables/HarmonicSpectrum.h"
#include "engine/wavetables/WaveRecipes.h"
#include "engine/wavetables/WaveTableBank.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <vector>

namespace orvik::reference {

// Works in place and does not scale the result. The size must be a power of two, since the block
// length doubles until it reaches n.
inline void fft(std::vector<std::complex<double>>& a, int sign) {
    const std::size_t n = a.size();
    // Reorders by reversed index bits, j counting in reversed binary. For n = 8, index 1 swaps
    // with 4 and 3 with 6; testing i < j swaps each pair once.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = sign * 2.0 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Only bins 1 to top are filled, so there is no constant offset. The imaginary part of the sum
// gives each harmonic as a sine, with phase counted in cycles.
inline void synthesize(const HarmonicSpectrum& s, int limit, double* points) {
    std::vector<std::complex<double>> bins(cyclePoints);
    const int top = std::min({limit, s.count, cyclePoints / 2 - 1});
    for (int k = 1; k <= top; ++k)
        bins[static_cast<size_t>(k)] =
            std::polar(s.amplitude[static_cast<size_t>(k - 1)], 2.0 * std::numbers::pi * s.phase[static_cast<size_t>(k - 1)]);
    fft(bins, +1);
    for (int i = 0; i < cyclePoints; ++i)
        points[i] = bins[static_cast<size_t>(i)].imag();
}

// Wave w's eight levels, one gain for all of them.
inline std::vector<float> waveLevels(int w) {
    const WaveRecipe& recipe = waveRecipe(w);
    const auto spectrum = std::make_unique<HarmonicSpectrum>(waveSpectrum(recipe));
    std::vector<double> points(8 * cyclePoints);
    double peak = 0.0;
    for (int m = 0; m < 8; ++m) {
        // The harmonic limit halves per level: 128, 64, down to 1.
        synthesize(*spectrum, 128 >> m, points.data() + m * cyclePoints);
        for (int i = 0; i < cyclePoints; ++i)
            peak = std::max(peak, std::abs(points[static_cast<size_t>(m * cyclePoints + i)]));
    }
    // One peak over all levels keeps their relative loudness: a peak of 2.5 scales them all by
    // 0.4. A silent wave keeps gain 1 rather than dividing by zero.
    const double gain = (recipe.fixedAmplitudes || peak <= 0.0) ? 1.0 : 1.0 / peak;
    std::vector<float> out(8 * cycleFloats);
    for (double& x : points)
        x *= gain;
    for (int m = 0; m < 8; ++m)
        storeCycle(points.data() + m * cyclePoints, out.data() + m * cycleFloats);
    return out;
}

// The sawtooth cycle of note n.
inline std::vector<float> sawCycle(int n) {
    auto taper = [](double x, double start, double end) {
        return x <= start ? 1.0 : x >= end ? 0.0 : 0.5 * (1.0 + std::cos(std::numbers::pi * (x - start) / (end - start)));
    };
    // The fade is set for the note above, so partials stay under 22050 Hz up to that pitch. For
    // note 69 topHz is about 466: partial 36 is whole, 37 starts to fade and 48 is gone.
    const double topHz = 440.0 * std::pow(2.0, (std::min(n + 1, 127) - 69.0) / 12.0);
    // Raises the fundamental from note 115 to 127; note 121 is halfway, at 0.45875.
    const double rise = std::clamp((n - 115) / 12.0, 0.0, 1.0);
    const double fundamental = 0.4175 + (0.5 - 0.4175) * rise;
    auto s = std::make_unique<HarmonicSpectrum>();
    s->count = 1600;
    for (int k = 1; k <= s->count; ++k) {
        s->amplitude[static_cast<size_t>(k - 1)] =
            (k == 1 ? fundamental : 0.4175 / k) * taper(k * topHz, 17000.0, 22050.0) * taper(k, 1200.0, 1600.0);
        // Half a cycle of phase negates every sine, which makes the ramp rise.
        s->phase[static_cast<size_t>(k - 1)] = 0.5;
    }
    std::vector<double> points(cyclePoints);
    synthesize(*s, s->count, points.data());
    std::vector<float> out(cycleFloats);
    storeCycle(points.data(), out.data());
    return out;
}

} // namespace orvik::reference
