#include "engine/wavetables/HarmonicSpectrum.h"

#include "engine/wavetables/CycleFormat.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace orvik {

namespace {

using Complex = std::complex<double>;

// In-place radix-2 FFT over 4096 points; sign +1 is the inverse direction
// (without the 1/N scale), -1 the forward one.
void fft(std::vector<Complex>& a, int sign) {
    const std::size_t n = a.size();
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
        const Complex step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            Complex w(1.0, 0.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const Complex u = a[i + k];
                const Complex v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

} // namespace

void storeCycle(const double* values, float* cycle) {
    for (int i = 0; i < cyclePoints; ++i) {
        const int next = (i + 1) & (cyclePoints - 1);
        cycle[2 * i] = static_cast<float>(values[i]);
        cycle[2 * i + 1] = static_cast<float>(values[next] - values[i]);
    }
}

void synthesizeCycle(const HarmonicSpectrum& spectrum, int limit, double gain, double* points) {
    // sum_k a_k sin(theta_k) is the imaginary part of sum_k a_k e^{i theta_k}: one
    // inverse transform with each harmonic in its own (positive) bin.
    std::vector<Complex> bins(cyclePoints, Complex(0.0, 0.0));
    const int top = std::min({limit, spectrum.count, cyclePoints / 2 - 1});
    for (int k = 1; k <= top; ++k) {
        const double a = spectrum.amplitude[k - 1] * gain;
        bins[k] = std::polar(a, 2.0 * std::numbers::pi * spectrum.phase[k - 1]);
    }
    fft(bins, +1);
    for (int i = 0; i < cyclePoints; ++i)
        points[i] = bins[i].imag();
}

HarmonicSpectrum analyzeShape(const std::function<double(double)>& shape, int harmonics) {
    std::vector<Complex> bins(cyclePoints);
    for (int i = 0; i < cyclePoints; ++i)
        bins[i] = Complex(shape(static_cast<double>(i) / cyclePoints), 0.0);
    fft(bins, -1);
    HarmonicSpectrum s;
    s.count = std::min(harmonics, HarmonicSpectrum::maxHarmonics);
    for (int k = 1; k <= s.count; ++k) {
        // x(t) = sum_k |X_k| 2/N cos(k t + arg X_k) = a_k sin(k t + arg X_k + pi/2).
        const Complex c = bins[k] * (2.0 / cyclePoints);
        s.amplitude[k - 1] = std::abs(c);
        s.phase[k - 1] = (std::arg(c) + 0.5 * std::numbers::pi) / (2.0 * std::numbers::pi);
    }
    return s;
}

} // namespace orvik
