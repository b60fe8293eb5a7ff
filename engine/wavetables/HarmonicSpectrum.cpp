#include "engine/wavetables/HarmonicSpectrum.h"

#include "engine/wavetables/CycleFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

#include <pmmintrin.h>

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

// Whether a complex value is exactly +0 in both parts.
inline bool isPlainZero(const Cx& c) {
    uint64_t re, im;
    std::memcpy(&re, &c.re, sizeof re);
    std::memcpy(&im, &c.im, sizeof im);
    return (re | im) == 0;
}

// One butterfly on complex values held as pairs of doubles: q x w is
// (re wr - im wi, im wr + re wi), the same products and sums as written out per
// part (a sum's order does not change it).
inline void butterfly(double* p, double* q, __m128d wr, __m128d wi) {
    const __m128d pv = _mm_loadu_pd(p);
    const __m128d qv = _mm_loadu_pd(q);
    const __m128d swapped = _mm_shuffle_pd(qv, qv, 1);
    const __m128d v = _mm_addsub_pd(_mm_mul_pd(qv, wr), _mm_mul_pd(swapped, wi));
    _mm_storeu_pd(q, _mm_sub_pd(pv, v));
    _mm_storeu_pd(p, _mm_add_pd(pv, v));
}

// In-place radix-2 FFT over 4096 points; sign +1 is the inverse direction
// (without the 1/N scale), -1 the forward one. A butterfly whose two inputs are
// both exactly +0 gives +0 and +0 whatever its twiddle, so the blocks of a stage
// that hold only such zeros (most early blocks of a cycle with few harmonics)
// are left as they are: the result is the full transform's, bit for bit.
void fft(Cx* a, int sign) {
    const FftTables& t = fftTables();
    for (int i = 0; i < N; ++i) {
        const int j = t.reversed[static_cast<size_t>(i)];
        if (i < j)
            std::swap(a[i], a[j]);
    }
    // live[b]: the block b of the current stage holds something other than +0.
    std::array<uint8_t, N / 2> live;
    for (int b = 0; b < N / 2; ++b)
        live[static_cast<size_t>(b)] = !(isPlainZero(a[2 * b]) && isPlainZero(a[2 * b + 1]));
    double* d = &a[0].re;
    const __m128d negate = _mm_set_pd(sign > 0 ? 0.0 : -0.0, sign > 0 ? 0.0 : -0.0);
    for (int len = 2; len <= N; len <<= 1) {
        const int half = len / 2, stride = N / len, blocks = N / len;
        if (len > 2) // a block of this stage is two blocks of the last
            for (int b = 0; b < blocks; ++b)
                live[static_cast<size_t>(b)] = live[static_cast<size_t>(2 * b)] | live[static_cast<size_t>(2 * b + 1)];
        for (int b = 0; b < blocks; ++b) {
            if (!live[static_cast<size_t>(b)])
                continue;
            double* block = d + 2 * b * len;
            for (int k = 0; k < half; ++k) {
                const Cx& w = t.twiddle[static_cast<size_t>(k * stride)];
                // -w.im for the forward direction: the sign bit flipped, as negation does.
                const __m128d wi = _mm_xor_pd(_mm_set1_pd(w.im), negate);
                butterfly(block + 2 * k, block + 2 * (k + half), _mm_set1_pd(w.re), wi);
            }
        }
    }
}

// Adds the spectrum of sum_k a_k sin(2 pi (k n / N + phase_k)), k = 1 .. top,
// times `unit` (1 or i), into the bins of a transform whose output is real
// (unit 1) or imaginary (unit i): each sine is a pair of conjugate bins.
void addSines(Cx* bins, const HarmonicSpectrum& s, int top, bool imaginary) {
    // Most spectra give many harmonics one phase: its sine and cosine are taken once.
    double lastAngle = 0.0, sinA = 0.0, cosA = 1.0;
    for (int k = 1; k <= top; ++k) {
        const double a = 0.5 * s.amplitude[static_cast<size_t>(k - 1)];
        const double angle = 2.0 * std::numbers::pi * s.phase[static_cast<size_t>(k - 1)];
        if (k == 1 || angle != lastAngle) {
            lastAngle = angle;
            sinA = std::sin(angle);
            cosA = std::cos(angle);
        }
        // a e^{i phase} / (2i) at +k, its conjugate at -k.
        const double re = a * sinA, im = -a * cosA;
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

const double* cycleTwiddles() { return &fftTables().twiddle[0].re; }

void storeCycle(const double* values, float* cycle) {
    // The last point's slope leads back to point 0; the others run straight.
    for (int i = 0; i < cyclePoints - 1; ++i) {
        cycle[2 * i] = static_cast<float>(values[i]);
        cycle[2 * i + 1] = static_cast<float>(values[i + 1] - values[i]);
    }
    cycle[2 * cyclePoints - 2] = static_cast<float>(values[cyclePoints - 1]);
    cycle[2 * cyclePoints - 1] = static_cast<float>(values[0] - values[cyclePoints - 1]);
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
