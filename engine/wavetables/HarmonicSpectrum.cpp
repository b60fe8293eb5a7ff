#include "engine/wavetables/HarmonicSpectrum.h"

#include "engine/wavetables/CycleFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

namespace orvik {

namespace {

constexpr int N = cyclePoints;

struct Cx {
    double re = 0.0, im = 0.0;
};

// The bit-reversed order and the twiddles e^{+2 pi i k / N} of a 4096-point
// transform, computed once.
struct FftTables {
    std::array<uint16_t, N> reversed{};
    std::array<Cx, N / 2> twiddle{};
};

const FftTables& fftTables() {
    static const FftTables tables = [] {
        FftTables t;
        for (int i = 0, j = 0; i < N; ++i) {
            t.reversed[static_cast<size_t>(i)] = static_cast<uint16_t>(j);
            int bit = N >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
        }
        for (int k = 0; k < N / 2; ++k) {
            const double angle = 2.0 * std::numbers::pi * k / N;
            t.twiddle[static_cast<size_t>(k)] = {std::cos(angle), std::sin(angle)};
        }
        return t;
    }();
    return tables;
}

// In-place radix-2 FFT over 4096 points; sign +1 is the inverse direction
// (without the 1/N scale), -1 the forward one.
void fft(Cx* a, int sign) {
    const FftTables& t = fftTables();
    for (int i = 0; i < N; ++i) {
        const int j = t.reversed[static_cast<size_t>(i)];
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (int len = 2; len <= N; len <<= 1) {
        const int half = len / 2, stride = N / len;
        for (int k = 0; k < half; ++k) {
            const Cx w = t.twiddle[static_cast<size_t>(k * stride)];
            const double wr = w.re, wi = sign > 0 ? w.im : -w.im;
            for (int i = k; i < N; i += len) {
                Cx& p = a[i];
                Cx& q = a[i + half];
                const double vr = q.re * wr - q.im * wi;
                const double vi = q.re * wi + q.im * wr;
                q = {p.re - vr, p.im - vi};
                p = {p.re + vr, p.im + vi};
            }
        }
    }
}

// Adds the spectrum of sum_k a_k sin(2 pi (k n / N + phase_k)), k = 1 .. top,
// times `unit` (1 or i), into the bins of a transform whose output is real
// (unit 1) or imaginary (unit i): each sine is a pair of conjugate bins.
void addSines(Cx* bins, const HarmonicSpectrum& s, int top, bool imaginary) {
    for (int k = 1; k <= top; ++k) {
        const double a = 0.5 * s.amplitude[static_cast<size_t>(k - 1)];
        const double angle = 2.0 * std::numbers::pi * s.phase[static_cast<size_t>(k - 1)];
        // a e^{i phase} / (2i) at +k, its conjugate at -k.
        const double re = a * std::sin(angle), im = -a * std::cos(angle);
        if (imaginary) { // times i
            bins[k].re -= im;
            bins[k].im += re;
            bins[N - k].re += im;
            bins[N - k].im += re;
        } else {
            bins[k].re += re;
            bins[k].im += im;
            bins[N - k].re += re;
            bins[N - k].im -= im;
        }
    }
}

int topHarmonic(const HarmonicSpectrum& s, int limit) { return std::min({limit, s.count, cyclePoints / 2 - 1}); }

} // namespace

void storeCycle(const double* values, float* cycle) {
    for (int i = 0; i < cyclePoints; ++i) {
        const int next = (i + 1) & (cyclePoints - 1);
        cycle[2 * i] = static_cast<float>(values[i]);
        cycle[2 * i + 1] = static_cast<float>(values[next] - values[i]);
    }
}

void synthesizeCycles(const HarmonicSpectrum& first, int firstLimit, double* firstPoints,
                      const HarmonicSpectrum& second, int secondLimit, double* secondPoints) {
    // Two real cycles from one transform: the first in the real part, the second
    // in the imaginary part.
    std::vector<Cx> bins(N);
    addSines(bins.data(), first, topHarmonic(first, firstLimit), false);
    addSines(bins.data(), second, topHarmonic(second, secondLimit), true);
    fft(bins.data(), +1);
    for (int i = 0; i < N; ++i) {
        firstPoints[i] = bins[static_cast<size_t>(i)].re;
        secondPoints[i] = bins[static_cast<size_t>(i)].im;
    }
}

void synthesizeCycle(const HarmonicSpectrum& spectrum, int limit, double* points) {
    std::vector<double> unused(N);
    synthesizeCycles(spectrum, limit, points, spectrum, 0, unused.data());
}

HarmonicSpectrum analyzeShape(const std::function<double(double)>& shape, int harmonics) {
    std::vector<Cx> bins(N);
    for (int i = 0; i < N; ++i)
        bins[static_cast<size_t>(i)].re = shape(static_cast<double>(i) / cyclePoints);
    fft(bins.data(), -1);
    HarmonicSpectrum s;
    s.count = std::min(harmonics, HarmonicSpectrum::maxHarmonics);
    for (int k = 1; k <= s.count; ++k) {
        // x(t) = sum_k |X_k| 2/N cos(k t + arg X_k) = a_k sin(k t + arg X_k + pi/2).
        const Cx c = bins[static_cast<size_t>(k)];
        const double re = c.re * (2.0 / cyclePoints), im = c.im * (2.0 / cyclePoints);
        s.amplitude[static_cast<size_t>(k - 1)] = std::hypot(re, im);
        s.phase[static_cast<size_t>(k - 1)] = (std::atan2(im, re) + 0.5 * std::numbers::pi) / (2.0 * std::numbers::pi);
    }
    return s;
}

} // namespace orvik
