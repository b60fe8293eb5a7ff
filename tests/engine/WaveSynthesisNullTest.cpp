// Null tests: the cycle synthesis against its plain form (one sine and cosine per
// harmonic, every butterfly of every stage taken in order), bit for bit.

#include "engine/wavetables/CycleFormat.h"
#include "engine/wavetables/HarmonicSpectrum.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace orvik {
namespace {

// Must be a power of two: the bit reversal halves it step by step, the stages double up to it, and
// the wrap in the storage test masks with N - 1.
constexpr int N = cyclePoints;

struct Cx {
    double re = 0.0, im = 0.0;
};

// The transform as plainly written, on the engine's twiddles: bit reversal, then
// each stage twiddle by twiddle.
void plainFft(std::vector<Cx>& a) {
    // The table holds interleaved cosine and sine parts for N / 2 angles. Both sides read the same
    // rounded twiddles, so a mismatch can only come from the arithmetic.
    const double* twiddles = cycleTwiddles();
    std::vector<Cx> twiddle(N / 2);
    for (int k = 0; k < N / 2; ++k)
        twiddle[static_cast<size_t>(k)] = {twiddles[2 * k], twiddles[2 * k + 1]};
    // j runs through the bit-reversed values of i by adding one from the top bit down: with N =
    // 4096, i = 1, 2, 3 give j = 2048, 1024, 3072. Swapping only when i < j exchanges each pair
    // once; without the test the second visit would undo it.
    for (int i = 0, j = 0; i < N; ++i) {
        if (i < j)
            std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(j)]);
        int bit = N >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
    }
    for (int len = 2; len <= N; len <<= 1) {
        // A stage of length len needs len / 2 twiddles, found stride entries apart: len = 4 reads
        // entries 0 and N / 4.
        const int half = len / 2, stride = N / len;
        for (int k = 0; k < half; ++k) {
            const Cx w = twiddle[static_cast<size_t>(k * stride)];
            for (int i = k; i < N; i += len) {
                Cx& p = a[static_cast<size_t>(i)];
                Cx& q = a[static_cast<size_t>(i + half)];
                const double vr = q.re * w.re - q.im * w.im;
                const double vi = q.re * w.im + q.im * w.re;
                // q is written first because it still needs the old p; vr and vi already hold the
                // product made from the old q.
                q = {p.re - vr, p.im - vi};
                p = {p.re + vr, p.im + vi};
            }
        }
    }
}

// Two cycles from one transform, the first in the real part, the second in the
// imaginary part; each sine a pair of conjugate bins.
void plainSynthesize(const HarmonicSpectrum& first, int firstTop, const HarmonicSpectrum& second, int secondTop,
                     std::vector<double>& a, std::vector<double>& b) {
    std::vector<Cx> bins(N);
    auto add = [&](const HarmonicSpectrum& s, int top, bool imaginary) {
        for (int k = 1; k <= top; ++k) {
            const double amp = 0.5 * s.amplitude[static_cast<size_t>(k - 1)];
            // Phases are in turns, so 0.5 is half a cycle. Amplitude 1 at phase 0 gives re = 0 and
            // im = -0.5, which puts -0.5i in bin k and +0.5i in bin N - k.
            const double angle = 2.0 * std::numbers::pi * s.phase[static_cast<size_t>(k - 1)];
            const double re = amp * std::sin(angle), im = -amp * std::cos(angle);
            // A top must stay below N / 2, or the two bins would meet; the largest case, 2047,
            // just fits.
            Cx& up = bins[static_cast<size_t>(k)];
            Cx& down = bins[static_cast<size_t>(N - k)];
            if (imaginary) {
                // The same conjugate pair multiplied by i, which moves the real cycle it stands
                // for into the imaginary part.
                up.re -= im;
                up.im += re;
                down.re += im;
                down.im += re;
            } else {
                up.re += re;
                up.im += im;
                down.re += re;
                down.im -= im;
            }
        }
    };
    add(first, firstTop, false);
    add(second, secondTop, true);
    plainFft(bins);
    a.resize(N);
    b.resize(N);
    for (int i = 0; i < N; ++i) {
        a[static_cast<size_t>(i)] = bins[static_cast<size_t>(i)].re;
        b[static_cast<size_t>(i)] = bins[static_cast<size_t>(i)].im;
    }
}

enum class Phases { Sine, Repeated, Scattered };

std::unique_ptr<HarmonicSpectrum> spectrum(int count, Phases phases, uint32_t seed) {
    auto s = std::make_unique<HarmonicSpectrum>();
    s->count = count;
    for (int k = 1; k <= count; ++k) {
        // Unsigned overflow wraps, so a seed gives the same spectrum on every run. The top 24 bits
        // make a fraction below 1, divided by k: seed 99 gives a first amplitude of about 0.274.
        // Harmonics 3, 10, 17 and so on are silent, leaving gaps inside the spectrum.
        seed = seed * 1664525u + 1013904223u;
        s->amplitude[static_cast<size_t>(k - 1)] = (k % 7 == 3) ? 0.0 : static_cast<double>(seed >> 8) / 16777216.0 / k;
        s->phase[static_cast<size_t>(k - 1)] = phases == Phases::Sine       ? 0.0
                                               : phases == Phases::Repeated ? 0.5
                                                                            : static_cast<double>(seed & 0xFFFF) / 65536.0;
    }
    return s;
}

// Comparing bits also tells 0.0 from -0.0, which == would not. A failed ASSERT leaves only this
// helper, so the caller goes on to the next cycle.
void expectSame(const std::vector<double>& got, const double* want, const std::string& what) {
    for (int i = 0; i < N; ++i)
        ASSERT_EQ(std::bit_cast<uint64_t>(got[static_cast<size_t>(i)]), std::bit_cast<uint64_t>(want[i]))
            << what << " point " << i << ": " << got[static_cast<size_t>(i)] << " vs " << want[i];
}

TEST(WaveSynthesisNull, CyclesMatchThePlainTransformBitForBit) {
    struct Case {
        int firstTop, secondTop;
        Phases phases;
    };
    // Few harmonics (whole early stages of zeros), many, none on one side.
    const Case cases[] = {{1, 0, Phases::Sine},      {2, 1, Phases::Scattered}, {8, 4, Phases::Repeated},
                          {128, 64, Phases::Scattered}, {32, 16, Phases::Sine}, {1600, 1600, Phases::Repeated},
                          {2047, 900, Phases::Scattered}, {0, 5, Phases::Scattered}};
    uint32_t seed = 99;
    for (const Case& c : cases) {
        // A side with top 0 still gets a one-harmonic spectrum, so its silence must come from the
        // top passed in. Advancing the seed gives the two sides different amplitudes.
        const auto first = spectrum(std::max(c.firstTop, 1), c.phases, seed++);
        const auto second = spectrum(std::max(c.secondTop, 1), c.phases, seed++);
        std::vector<double> wantA, wantB;
        plainSynthesize(*first, c.firstTop, *second, c.secondTop, wantA, wantB);
        std::vector<double> gotA(N), gotB(N);
        synthesizeCycles(*first, c.firstTop, gotA.data(), *second, c.secondTop, gotB.data());
        const std::string what = std::to_string(c.firstTop) + " and " + std::to_string(c.secondTop) + " harmonics";
        expectSame(gotA, wantA.data(), what + ", first");
        expectSame(gotB, wantB.data(), what + ", second");
    }
}

TEST(WaveSynthesisNull, StoredCyclesMatchThePlainLoopBitForBit) {
    std::vector<double> values(N);
    // The product is evaluated from the left in double, so i * i is never formed as an int.
    for (int i = 0; i < N; ++i)
        values[static_cast<size_t>(i)] = std::sin(0.01 * i * i) * (1.0 + 1e-9 * i);
    std::vector<float> got(2 * N), want(2 * N);
    storeCycle(values.data(), got.data());
    for (int i = 0; i < N; ++i) {
        // The last point's slope leads back to point 0: 4096 & 4095 is 0.
        const int next = (i + 1) & (N - 1);
        want[static_cast<size_t>(2 * i)] = static_cast<float>(values[static_cast<size_t>(i)]);
        // The difference is taken in double and rounded once; subtracting two values already
        // rounded to float could give other bits.
        want[static_cast<size_t>(2 * i + 1)] =
            static_cast<float>(values[static_cast<size_t>(next)] - values[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < 2 * N; ++i)
        ASSERT_EQ(std::bit_cast<uint32_t>(got[static_cast<size_t>(i)]), std::bit_cast<uint32_t>(want[static_cast<size_t>(i)]))
            << "float " << i;
}

} // namespace
} // namespace orvik
