#pragma once

#include <array>
#include <functional>

namespace orvik {

// The harmonic content of one periodic wave: amplitude and phase (in cycles, 0
// = sine phase) of harmonics 1 .. maxHarmonics. Entry 0 is harmonic 1.
struct HarmonicSpectrum {
    static constexpr int maxHarmonics = 2047;
    std::array<double, maxHarmonics> amplitude{};
    std::array<double, maxHarmonics> phase{};
    int count = 0; // harmonics in use (1 .. count)
};

// Sums harmonics 1 .. min(limit, spectrum.count) into 4096 points of one cycle:
// point i = sum_k a_k sin(2 pi (k i / 4096 + phase_k)).
void synthesizeCycle(const HarmonicSpectrum& spectrum, int limit, double* points);
// The same for two spectra at once (one transform serves both).
void synthesizeCycles(const HarmonicSpectrum& first, int firstLimit, double* firstPoints,
                      const HarmonicSpectrum& second, int secondLimit, double* secondPoints);

// The twiddle factors e^{+2 pi i k / 4096}, k = 0 .. 2047, of the transform behind
// the synthesis, as (re, im) pairs (computed once; the tests' plain transform uses them).
const double* cycleTwiddles();

// The spectrum of one cycle of `shape` (phase 0..1), harmonics 1 .. harmonics,
// measured from 4096 samples; the DC term is dropped.
HarmonicSpectrum analyzeShape(const std::function<double(double)>& shape, int harmonics);

} // namespace orvik
