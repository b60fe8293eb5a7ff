#include "engine/filters/DizerozFilter.h"

#include "FilterModelRig.h"
#include "support/AudioMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace orvik {
namespace {

using D = DizerozFilter;
using test::measuredGainDb;
using test::ModelRig;

// Twelve cutoff steps make an octave.
constexpr float kOctave = 12.0f / 119.0f;

double gainDb(double hz, float cutoff, float r, int mode, int rate = 44100)
{
    return measuredGainDb<D>(hz, cutoff, r, mode, rate, 0.01);
}

// Without resonance the low-pass modes are flat below the corner and fall at
// 12 dB (two poles) or 24 dB (four poles) per octave above it.
TEST(DizerozFilter, LowpassModesFallAtTheirPoleCountsSlope)
{
    const struct {
        int mode;
        double slopeDb;
    } cases[] = {{D::RedLP2, 12.0}, {D::RedLP4, 24.0}, {D::BlackLP2, 12.0}, {D::BlackLP4, 24.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(gainDb(50.0, 0.5f, 0.0f, c.mode), 0.0, 0.3) << "mode " << c.mode;
        EXPECT_NEAR(gainDb(2000.0, 0.5f, 0.0f, c.mode) - gainDb(4000.0, 0.5f, 0.0f, c.mode), c.slopeDb, 1.5)
            << "mode " << c.mode;
        EXPECT_LT(gainDb(4000.0, 0.5f, 0.0f, c.mode), -25.0) << "mode " << c.mode;
    }
}

TEST(DizerozFilter, HighpassAndBandpassShapes)
{
    // High-pass: the input less the four-pole low-pass, with its output gain of 0.92.
    EXPECT_NEAR(gainDb(8000.0, 0.5f, 0.0f, D::BlackHP4), 20.0 * std::log10(0.92), 0.2);
    EXPECT_LT(gainDb(50.0, 0.5f, 0.0f, D::BlackHP4), -10.0);
    // Band-pass: the high-pass into the low-pass, falling away on both sides.
    const double centre = gainDb(250.0, 0.5f, 0.0f, D::BlackBP4);
    EXPECT_GT(centre, gainDb(40.0, 0.5f, 0.0f, D::BlackBP4) + 10.0);
    EXPECT_GT(centre, gainDb(2000.0, 0.5f, 0.0f, D::BlackBP4) + 30.0);
}

// An octave up in cutoff moves the whole response an octave up in frequency,
// and the response sits at the same frequency at any sample rate.
TEST(DizerozFilter, ResponseTracksTheCutoffAndHoldsAcrossRates)
{
    for (int mode = 0; mode < 6; ++mode) {
        for (double hz : {150.0, 600.0, 1500.0}) {
            const double base = gainDb(hz, 0.4f, 0.3f, mode);
            EXPECT_NEAR(gainDb(2.0 * hz, 0.4f + kOctave, 0.3f, mode), base, 0.8) << "mode " << mode << " " << hz;
            EXPECT_NEAR(gainDb(hz, 0.4f, 0.3f, mode, 96000), base, 0.8) << "mode " << mode << " " << hz;
        }
    }
}

// Resonance lifts a peak near the corner in every mode.
TEST(DizerozFilter, ResonanceRaisesAPeakNearTheCorner)
{
    auto peakDb = [](int mode, float r) {
        double best = -1e9;
        for (double hz = 300.0; hz < 1500.0; hz *= 1.25) {
            best = std::max(best, gainDb(hz, 0.5f, r, mode));
        }
        return best;
    };
    for (int mode = 0; mode < 6; ++mode) {
        const double flat = peakDb(mode, 0.0f);
        const double resonant = peakDb(mode, 0.5f);
        EXPECT_GT(resonant, flat + 2.0) << "mode " << mode;
        EXPECT_GT(resonant, 0.5) << "mode " << mode;
    }
}

// The Red modes drive a waveshaper, so a loud input gains harmonics; the Black
// modes without resonance stay linear at any level.
TEST(DizerozFilter, RedModesSaturateLoudInputsBlackModesStayClean)
{
    const double hz = 220.5; // a whole number of cycles per measurement window
    auto thirdHarmonicDb = [&](int mode, double amplitude) {
        D f;
        ModelRig rig;
        const std::vector<float> in = test::sine(hz, 44100, 24000, amplitude);
        const std::vector<float> out = rig.run(f, in, 0.9f, 0.0f, mode);
        const std::span<const float> tail(out.data() + 8000, 16000);
        return test::magnitudeDbAt(tail, 44100, 3 * hz) - test::magnitudeDbAt(tail, 44100, hz);
    };
    for (int mode : {D::RedLP2, D::RedLP4}) {
        EXPECT_LT(thirdHarmonicDb(mode, 0.01), -60.0) << "mode " << mode;
        EXPECT_GT(thirdHarmonicDb(mode, 0.8), -30.0) << "mode " << mode;
    }
    for (int mode : {D::BlackLP2, D::BlackLP4}) {
        EXPECT_LT(thirdHarmonicDb(mode, 0.8), -80.0) << "mode " << mode;
    }
}

// Near the top of the range the high-pass resonance is pulled to a fixed
// amount: at cutoff 1 the resonance setting no longer matters.
TEST(DizerozFilter, HighpassResonanceIsFixedAtTheTopCutoff)
{
    for (double hz : {2000.0, 8000.0, 15000.0}) {
        EXPECT_NEAR(gainDb(hz, 1.0f, 0.0f, D::BlackHP4), gainDb(hz, 1.0f, 1.0f, D::BlackHP4), 1e-6) << hz;
    }
    EXPECT_GT(std::abs(gainDb(2000.0, 0.9f, 0.0f, D::BlackHP4) - gainDb(2000.0, 0.9f, 1.0f, D::BlackHP4)), 0.5);
}

// A mode change starts that channel from a clear state; a retrigger clears
// both channels only when the voice starts from silence.
TEST(DizerozFilter, ModeChangeAndRetriggerClearTheState)
{
    const std::vector<float> burst = test::burstThenSilence(512, 512, 1.0f);
    const std::vector<float> silence(256, 0.0f);
    {
        D f;
        ModelRig rig;
        rig.run(f, burst, 0.4f, 0.8f, D::RedLP4);
        const std::vector<float> out = rig.run(f, silence, 0.4f, 0.8f, D::BlackLP4);
        EXPECT_EQ(test::peak(out), 0.0f);
        EXPECT_EQ(f.channels[0].mode, D::BlackLP4);
        EXPECT_EQ(f.channels[1].mode, D::BlackLP4);
    }
    for (bool fromSilence : {true, false}) {
        D f;
        ModelRig rig;
        rig.run(f, burst, 0.4f, 0.8f, D::BlackLP4);
        const std::vector<float> out = rig.run(f, silence, 0.4f, 0.8f, D::BlackLP4, fromSilence, 0);
        EXPECT_EQ(test::peak(out) == 0.0f, fromSilence);
    }
}

// Near 32 kHz the top of the cutoff range meets a pole coefficient of exactly
// 1, where the feedback compensation 1 / (1 − g) would divide by zero.
TEST(DizerozFilter, PoleCoefficientStopsShortOfOne)
{
    const int rate = 32545;
    const float cutoff = 0.999973238f; // the table value times 44100 / rate is 1.0f here
    const std::vector<float> noisy = test::burstThenSilence(2048, 4096, 0.5f);
    for (int mode = 0; mode < 6; ++mode) {
        D f;
        ModelRig rig;
        rig.sampleRate = rate;
        const std::vector<float> out = rig.run(f, noisy, cutoff, 0.5f, mode);
        EXPECT_TRUE(test::allFinite(out)) << "mode " << mode;
        EXPECT_GT(test::peak(out), 0.01f) << "mode " << mode;
    }
}

// Loud noise at full resonance and the cutoff's extremes stays finite and
// bounded at every rate (at 32 kHz the top cutoff would reach the pole
// coefficient's limit), silence stays exactly silent, and the decay after the
// noise ends in zeros rather than denormal numbers (full resonance may ring on).
TEST(DizerozFilter, ExtremesStayFiniteAndDecayToExactSilence)
{
    const test::DenormalsAllowed denormals;
    const std::vector<float> noisy = test::burstThenSilence(4096, 16384, 2.0f);
    const std::vector<float> silence(2048, 0.0f);
    for (int rate : {32000, 44100, 48000, 96000, 192000}) {
        for (float cutoff : {0.0f, 0.5f, 0.99f, 1.0f}) {
            for (float r : {0.0f, 1.0f}) {
                for (int mode = 0; mode < 6; ++mode) {
                    D f;
                    ModelRig rig;
                    rig.sampleRate = rate;
                    EXPECT_EQ(test::peak(rig.run(f, silence, cutoff, r, mode)), 0.0f);
                    const std::vector<float> out = rig.run(f, noisy, cutoff, r, mode);
                    const std::string where = std::to_string(rate) + " Hz, cutoff " + std::to_string(cutoff)
                        + ", r " + std::to_string(r) + ", mode " + std::to_string(mode);
                    ASSERT_TRUE(test::allFinite(out)) << where;
                    EXPECT_LT(test::peak(out), 8.0f) << where;
                    EXPECT_EQ(test::countDenormals(out), 0u) << where;
                    if (r == 0.0f && cutoff >= 0.5f) {
                        EXPECT_EQ(test::peak(std::span<const float>(out).last(1024)), 0.0f) << where;
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace orvik
