#include "effects/Biquad.h"
#include "effects/CompressorDetector.h"
#include "effects/ModuleFxCompressor.h"

#include "support/AudioMeasure.h"
#include "EffectTestSignals.h"
#include "FxHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

namespace orvik {
namespace {

using Comp = ModuleFxCompressor;

double dB(double x) { return 20.0 * std::log10(x); }

struct CompressorRig {
    explicit CompressorRig(float rate = 44100.0f) : h(rate) {
        comp = std::make_unique<ModuleFxCompressor>();
        h.prepare(*comp, "fx_compressor", {7});
    }

    void process(std::vector<float>& l, std::vector<float>& r, int n) {
        h.run(l, r, n, [&](int len, float** b) { comp->process(len, b); });
    }

    // Steady-state amplitude (RMS x sqrt 2) of a sine of the given amplitude,
    // measured over the last half of two seconds.
    double sineAmplitude(double hz, float amplitude) {
        const int n = static_cast<int>(2.0 * h.rate);
        auto l = test::sineWave(hz, h.rate, n, amplitude), r = l;
        process(l, r, n);
        return test::rms(std::span<const float>(l.data() + n / 2, static_cast<std::size_t>(n / 2))) * std::sqrt(2.0);
    }

    test::FxHarness h;
    std::unique_ptr<ModuleFxCompressor> comp;
};

TEST(Compressor, AmountZeroPassesTheSignalBitForBit) {
    for (bool route : {false, true}) {
        CompressorRig rig;
        rig.comp->setParameter(Comp::kAmount, 0.0f);
        if (route) {
            rig.h.routeConstantTo(rig.h.matrix.destinationOf(7) + 1);
            ASSERT_TRUE(rig.h.matrix.isRouted(7));
        }
        const int n = 4096;
        const auto in = test::sineWave(200.0, 44100.0, n, 0.3f);
        auto l = in, r = in;
        rig.process(l, r, n);
        EXPECT_EQ(l, in) << "route " << route;
        EXPECT_EQ(r, in) << "route " << route;
    }
}

TEST(Compressor, SmallestAmountOnlyAppliesTheFixedBandGains) {
    // Upward input gain x downward output gain x output gain 0.25, per band,
    // with the crossover's small loss at the test frequency.
    struct Case {
        double hz, gain;
    };
    const Case cases[] = {
        {25.0, 2.455761 * 6.821032 * 0.25},  // low band: about 4.19
        {500.0, 2.455761 * 2.927525 * 0.25}, // mid band: about 1.80
        {12000.0, 2.819701 * 3.06538 * 0.25}, // high band: about 2.16
    };
    for (const auto& c : cases) {
        CompressorRig rig;
        rig.comp->setParameter(Comp::kAmount, 1e-4f);
        const float a = 0.01f;
        EXPECT_NEAR(dB(rig.sineAmplitude(c.hz, a) / a), dB(c.gain), 0.6) << c.hz << " Hz";
    }
}

// How a detector's envelope sits against the peak of a steady sine of hz that
// it is fed, measured with the gain switched off (amount 0): the upward stage
// follows the peaks, the downward stage a slow average of 0.97 x |L + R|.
double envelopeFactor(const Comp::BandSettings& s, bool upward, double hz, float rate) {
    CompressorDetector d;
    d.setTimes(rate, s.smoothingMs, s.releaseMs);
    const int n = static_cast<int>(rate);
    auto l = test::sineWave(hz, rate, n), r = l;
    std::vector<float> zero(static_cast<std::size_t>(n), 0.0f), work(zero);
    double sum = 0.0;
    const int tail = n / 4;
    for (int i = 0; i < n; ++i) {
        d.process(1, upward, 1.0f, 1.0f, 1.0f, 0.0f, zero.data(), work.data(), &l[static_cast<std::size_t>(i)],
                  &r[static_cast<std::size_t>(i)]);
        if (i >= n - tail)
            sum += upward ? d.peakEnvelope() : d.smoothedEnvelope();
    }
    return sum / tail;
}

// The static gain of one band's two stages for a steady sine of peak a in that band.
double staticBandGain(const Comp::BandSettings& s, double a, double amount, double hz, float rate) {
    const double w1 = amount * s.upAmountScale, w2 = amount * s.downAmountScale;
    double x = a * s.upInputGain;
    double g = s.upInputGain;
    const double e = envelopeFactor(s, true, hz, rate) * x;
    if (e < s.upThreshold) {
        const double m = s.upThreshold / ((1.0 - w1) * s.upThreshold + e * w1);
        x *= m;
        g *= m;
    }
    const double e2 = envelopeFactor(s, false, hz, rate) * x;
    if (e2 > s.downThreshold)
        g *= s.downThreshold / ((1.0 - w2) * s.downThreshold + e2 * w2);
    return g * s.downOutputGain;
}

// The complex response of a chain of crossover sections at hz.
std::complex<double> splitResponse(std::initializer_list<std::pair<int, float>> sections, double hz, float rate) {
    const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * hz / rate);
    std::complex<double> h = 1.0;
    for (auto [type, corner] : sections) {
        Biquad b;
        b.design(rate, type, corner, 2.0f, 1.0f, 1);
        const double b0 = b.b0(), b1 = b.b1(), b2 = b.b2(), a1 = b.a1(), a2 = b.a2();
        h *= (b0 + b1 * z1 + b2 * z1 * z1) / (1.0 + a1 * z1 + a2 * z1 * z1);
    }
    return h;
}

// The static curve of the whole effect: each band's share of the sine through
// its crossovers and its stages, summed with the bands' phases.
double staticOutput(double hz, double a, double amount, float rate = 44100.0f) {
    const float lo = Comp::kLowCrossoverHz, hi = Comp::kHighCrossoverHz;
    const std::complex<double> h[3] = {
        splitResponse({{Biquad::LowPass, lo}, {Biquad::LowPass, lo}}, hz, rate),
        splitResponse({{Biquad::HighPass, lo}, {Biquad::HighPass, lo}, {Biquad::LowPass, hi}, {Biquad::LowPass, hi}},
                      hz, rate),
        splitResponse({{Biquad::HighPass, hi}, {Biquad::HighPass, hi}}, hz, rate),
    };
    std::complex<double> sum = 0.0;
    for (int b = 0; b < 3; ++b)
        sum += h[b] * staticBandGain(Comp::bands[static_cast<std::size_t>(b)], std::abs(h[b]) * a, amount, hz, rate);
    return std::abs(sum) * a * (0.25 + 0.5 * amount);
}

TEST(Compressor, SteadyLevelsFollowTheStaticCurve) {
    // Full amount: quiet sines are lifted up to 4x, loud ones pulled down towards
    // the thresholds; from well below to well above them, in each band.
    for (double hz : {40.0, 500.0, 8000.0}) {
        std::vector<double> out;
        const float levels[] = {0.0003f, 0.001f, 0.003f, 0.01f, 0.03f, 0.1f, 0.3f, 0.8f};
        for (float a : levels) {
            CompressorRig rig;
            rig.comp->setParameter(Comp::kAmount, 1.0f);
            const double got = rig.sineAmplitude(hz, a);
            EXPECT_NEAR(dB(got), dB(staticOutput(hz, a, 1.0)), 1.5) << hz << " Hz, input " << a;
            out.push_back(got);
        }
        // Quiet passages come up by about 12 dB against the smallest amount...
        CompressorRig small;
        small.comp->setParameter(Comp::kAmount, 1e-4f);
        EXPECT_GT(dB(out[0] / small.sineAmplitude(hz, levels[0])), 9.0) << hz << " Hz";
        // ...and 28 dB more input above the thresholds gives only a few dB more output.
        EXPECT_LT(dB(out[7] / out[4]), 8.0) << hz << " Hz";
        for (std::size_t i = 1; i < out.size(); ++i)
            EXPECT_GE(out[i], out[i - 1] * 0.98) << hz << " Hz: the curve never turns over";
    }
}

TEST(Compressor, SilenceStaysSilentAndNothingGoesNonFinite) {
    for (float rate : {32000.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f}) {
        CompressorRig rig(rate);
        rig.comp->setParameter(Comp::kAmount, 1.0f);
        const int n = static_cast<int>(rate * 0.5f);
        std::vector<float> l(static_cast<std::size_t>(n) + 4, 0.0f), r = l;
        rig.process(l, r, n);
        EXPECT_EQ(test::peak(l), 0.0f) << rate;

        // A loud burst with a low and a high tone, then a long fade into silence.
        auto a = test::sineWave(60.0, rate, n, 1.0f), b = test::sineWave(6000.0, rate, n, 1.0f);
        for (int i = 0; i < n; ++i) {
            const float fade = i < n / 4 ? 1.0f : std::pow(1e-7f, static_cast<float>(i - n / 4) / (0.75f * n));
            a[static_cast<std::size_t>(i)] = (a[static_cast<std::size_t>(i)] + b[static_cast<std::size_t>(i)]) * fade;
        }
        auto ar = a;
        rig.process(a, ar, n);
        const std::span<const float> s(a.data(), static_cast<std::size_t>(n));
        ASSERT_TRUE(test::allFinite(s)) << rate;
        EXPECT_EQ(test::countDenormals(s), 0u) << rate;
        EXPECT_LT(test::peak(s), 8.0f) << rate;
    }
}

// The detector alone on a constant level in both channels, sample by sample.
struct DetectorRun {
    CompressorDetector d;
    bool upward;
    float threshold, scale;
    std::vector<float> gains, envelopes;

    void run(float level, int n) {
        const float one = 1.0f;
        for (int i = 0; i < n; ++i) {
            float l = level, r = level, work = 0.0f;
            d.process(1, upward, 1.0f, 1.0f, threshold, scale, &one, &work, &l, &r);
            gains.push_back(level != 0.0f ? l / level : 1.0f);
            envelopes.push_back(upward ? d.peakEnvelope() : d.smoothedEnvelope());
        }
    }
};

TEST(CompressorDetector, UpwardStageAttacksAtOnceAndReleasesWithItsTime) {
    for (float rate : {44100.0f, 96000.0f}) {
        for (const auto& band : Comp::bands) {
            DetectorRun t{{}, true, band.upThreshold, band.upAmountScale, {}, {}};
            t.d.setTimes(rate, band.smoothingMs, band.releaseMs);
            const float quiet = band.upThreshold * 0.1f;
            t.run(quiet, static_cast<int>(rate * 0.5f));
            // A step up below the threshold: the very first sample has the new gain.
            const float step = band.upThreshold * 0.5f;
            t.run(step, 10);
            const double w = band.upAmountScale;
            const double expect = band.upThreshold / ((1.0 - w) * band.upThreshold + step * w);
            EXPECT_NEAR(t.gains[t.gains.size() - 10], expect, 1e-4 * expect);

            // Loud, then quiet again: the envelope decays towards the quiet level
            // with the release time (seen through the gain once below the threshold).
            t.run(1.0f, static_cast<int>(rate * 0.1f));
            const std::size_t start = t.gains.size();
            t.run(quiet, static_cast<int>(rate * 1.0f));
            const auto crossing = [&](double excess) {
                for (std::size_t i = start; i < t.gains.size(); ++i)
                    if (t.envelopes[i] - quiet < excess)
                        return static_cast<double>(i - start) / rate * 1000.0;
                return -1.0;
            };
            const double tau = (crossing(band.upThreshold * 0.2) - crossing(band.upThreshold * 0.8)) / std::log(4.0);
            EXPECT_NEAR(tau, band.releaseMs, 0.03 * band.releaseMs) << rate;
            // The gain seen at the output matches that envelope.
            const std::size_t i = start + static_cast<std::size_t>(rate * 0.6f);
            const double e = t.envelopes[i];
            EXPECT_NEAR(t.gains[i], band.upThreshold / ((1.0 - w) * band.upThreshold + e * w), 1e-3);
        }
    }
}

TEST(CompressorDetector, DownwardStageFollowsTheAverageWithSmoothingAndRelease) {
    for (float rate : {44100.0f, 96000.0f}) {
        for (const auto& band : Comp::bands) {
            DetectorRun t{{}, false, band.downThreshold, band.downAmountScale, {}, {}};
            t.d.setTimes(rate, band.smoothingMs, band.releaseMs);
            t.run(0.5f, static_cast<int>(rate * 0.5f));
            // Settled: 0.97 x |L + R| = 0.97, and the gain pulls it to the threshold.
            const double e2 = t.envelopes.back();
            EXPECT_NEAR(e2, 0.97, 1e-3);
            const double w = band.downAmountScale;
            EXPECT_NEAR(t.gains.back(), band.downThreshold / ((1.0 - w) * band.downThreshold + e2 * w), 1e-4);

            // Attack: a rectifier of about 100 samples, then the smoothing pole.
            DetectorRun a{{}, false, band.downThreshold, band.downAmountScale, {}, {}};
            a.d.setTimes(rate, band.smoothingMs, band.releaseMs);
            a.run(0.5f, static_cast<int>(rate * 0.5f));
            const auto timeTo = [&](const std::vector<float>& env, double level, bool rising) {
                for (std::size_t i = 0; i < env.size(); ++i)
                    if (rising ? env[i] >= level : env[i] <= level)
                        return static_cast<double>(i) / rate * 1000.0;
                return -1.0;
            };
            const double rectifierMs = 100.0 / rate * 1000.0;
            const double attack = timeTo(a.envelopes, 0.97 * (1.0 - std::exp(-1.0)), true);
            EXPECT_GT(attack, band.smoothingMs) << rate;
            // A cascade of two lags reaches 63 % a little after the sum of their times.
            EXPECT_LT(attack, 1.25 * (band.smoothingMs + rectifierMs)) << rate;

            // Release: silence after the loud part; the release time dominates.
            const std::size_t start = t.envelopes.size();
            t.run(0.0f, static_cast<int>(rate * 1.0f));
            const std::vector<float> tail(t.envelopes.begin() + static_cast<std::ptrdiff_t>(start), t.envelopes.end());
            const double release = timeTo(tail, e2 * std::exp(-1.0), false);
            EXPECT_GT(release, band.releaseMs) << rate;
            EXPECT_LT(release, 1.1 * (band.releaseMs + band.smoothingMs + rectifierMs)) << rate;
        }
    }
}

TEST(CompressorDetector, TimeCoefficientsAreCachedPerRateAndTimes) {
    CompressorDetector d;
    d.setTimes(44100.0f, 15.0f, 60.0f);
    EXPECT_NEAR(d.smoothingCoefficient(), std::exp(-1000.0 / (44100.0 * 15.0)), 1e-9);
    EXPECT_NEAR(d.releaseCoefficient(), std::exp(-1000.0 / (44100.0 * 60.0)), 1e-9);
    d.setTimes(96000.0f, 15.0f, 0.0f);
    EXPECT_NEAR(d.smoothingCoefficient(), std::exp(-1000.0 / (96000.0 * 15.0)), 1e-9);
    EXPECT_EQ(d.releaseCoefficient(), 0.0); // a zero time means no release smoothing
}

} // namespace
} // namespace orvik
