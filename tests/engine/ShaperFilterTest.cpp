#include "engine/filters/ShaperFilter.h"

#include "engine/common/EngineDsp.h"
#include "engine/common/EngineTables.h"

#include "FilterModelRig.h"
#include "support/AudioMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <span>
#include <vector>

namespace orvik {
namespace {

using S = ShaperFilter;
using test::measuredGainDb;
using test::ModelRig;

double smallSignalDb(double hz, float cutoff, float r, int mode, int rate = 44100)
{
    return measuredGainDb<S>(hz, cutoff, r, mode, rate, 0.001);
}

// Response in dB of the post filter's one-pole y += a (x − y) with coefficient a.
double onePoleDb(double a, double hz, int rate)
{
    const std::complex<double> zInv = std::polar(1.0, -2.0 * std::numbers::pi * hz / rate);
    return 20.0 * std::log10(std::abs(a / (1.0 - (1.0 - a) * zInv)));
}

double coefficient(double hz, int rate) { return readWrapped(onePoleCoefTable, 1024, static_cast<float>(hz / rate)); }

// Small signals stay on the shaper's straight part: the drive, the oversampling
// filter's gain, four sub-steps and the output level multiply.
TEST(ShaperFilter, SmallSignalsPassAtTheDrivenGain)
{
    float fir[16];
    designLowpassFir(fir, 16, kFirHamming, 0.0625);
    double firSum = 0;
    for (float c : fir) {
        firSum += c;
    }
    EXPECT_NEAR(firSum, 0.814, 0.005);
    for (float r : {0.0f, 0.5f}) {
        const double drive = 40.0 * r + 5.0;
        const double expected = 20.0 * std::log10(1.5 * 0.0425 * drive * firSum * 4.0);
        EXPECT_NEAR(smallSignalDb(1000.0, 0.5f, r, S::Saturate), expected, 0.3) << r;
    }
}

// The lower half of the cutoff closes a low-pass over the audio range, the upper
// half raises a low-cut; at 0.5 both are wide open (20 Hz to 19.9 kHz).
TEST(ShaperFilter, CutoffSweepsTheLowPassThenTheLowCut)
{
    const int rate = 44100;
    // The post filter alone: the change from the open setting at the same frequency.
    auto post = [&](double hz, float cutoff) {
        return smallSignalDb(hz, cutoff, 0.0f, S::Saturate) - smallSignalDb(hz, 0.5f, 0.0f, S::Saturate);
    };
    const double sweptHz = noteFrequencyTable[59] * std::pow(2.0, 0.5 / 12.0); // cutoffs 0.25 and 0.75 read point 59.5
    const double openHighCut = noteFrequencyTable[119];
    for (double hz : {2000.0, 5000.0}) {
        const double expected = onePoleDb(coefficient(sweptHz, rate), hz, rate)
            - onePoleDb(coefficient(openHighCut, rate), hz, rate);
        EXPECT_NEAR(post(hz, 0.25f), expected, 0.3) << hz;
    }
    EXPECT_LT(post(5000.0, 0.25f), post(100.0, 0.25f) - 12.0);
    EXPECT_LT(post(60.0, 0.75f), post(5000.0, 0.75f) - 12.0);
    EXPECT_LT(post(1000.0, 1.0f), -20.0); // the low-cut near 20 kHz
    EXPECT_NEAR(post(5000.0, 0.75f), 0.0, 0.5);
}

// Driving harder adds harmonics: "Saturate" is symmetric (odd harmonics only),
// "Foldback" folds the positive half and limits the negative one (even ones too).
TEST(ShaperFilter, DriveAddsHarmonics)
{
    const double hz = 220.5; // a whole number of cycles per measurement window
    struct Harmonics {
        double second, third;
    };
    auto harmonics = [&](int mode, float r, double amplitude) {
        S f;
        ModelRig rig;
        const std::vector<float> out = rig.run(f, test::sine(hz, 44100, 24000, amplitude), 0.5f, r, mode);
        const std::span<const float> tail(out.data() + 8000, 16000);
        const double fundamental = test::magnitudeDbAt(tail, 44100, hz);
        return Harmonics{test::magnitudeDbAt(tail, 44100, 2 * hz) - fundamental,
                         test::magnitudeDbAt(tail, 44100, 3 * hz) - fundamental};
    };
    EXPECT_LT(harmonics(S::Saturate, 0.0f, 0.001).third, -60.0);
    const Harmonics saturated = harmonics(S::Saturate, 1.0f, 0.1);
    EXPECT_GT(saturated.third, -20.0);
    EXPECT_LT(saturated.second, -60.0);
    const Harmonics folded = harmonics(S::Foldback, 1.0f, 0.1);
    EXPECT_GT(folded.second, saturated.second + 20.0);
    EXPECT_GT(folded.third, -30.0);
    // Even a small signal meets the fold's two slopes.
    EXPECT_GT(harmonics(S::Foldback, 0.0f, 0.001).second, -30.0);
}

TEST(ShaperFilter, ModesBeyondFoldbackAreSilent)
{
    const std::vector<float> loud = test::sine(300.0, 44100, 1024, 0.8);
    for (int mode : {2, 3}) {
        S f;
        ModelRig rig;
        EXPECT_EQ(test::peak(rig.run(f, loud, 0.5f, 0.5f, mode)), 0.0f) << mode;
    }
}

// Loud noise at full drive and the cutoff's extremes stays finite at every
// rate, also below 20 kHz where the fixed high-cut lies past the coefficient
// table; silence stays silent and the tail decays without denormal numbers.
TEST(ShaperFilter, ExtremesStayFiniteAndDecayToExactSilence)
{
    const test::DenormalsAllowed denormals;
    const std::vector<float> noisy = test::burstThenSilence(4096, 16384, 2.0f);
    const std::vector<float> silence(1024, 0.0f);
    for (int rate : {8000, 16000, 32000, 44100, 48000, 96000, 192000}) {
        for (float cutoff : {0.0f, 0.5f, 1.0f}) {
            for (int mode : {S::Saturate, S::Foldback}) {
                S f;
                ModelRig rig;
                rig.sampleRate = rate;
                EXPECT_EQ(test::peak(rig.run(f, silence, cutoff, 1.0f, mode)), 0.0f);
                const std::vector<float> out = rig.run(f, noisy, cutoff, 1.0f, mode);
                const std::string where = std::to_string(rate) + " Hz, cutoff " + std::to_string(cutoff) + ", mode "
                    + std::to_string(mode);
                ASSERT_TRUE(test::allFinite(out)) << where;
                EXPECT_LT(test::peak(out), 1.0f) << where;
                EXPECT_EQ(test::countDenormals(out), 0u) << where;
            }
        }
    }
    // The 20 Hz low-cut rings out slowest; its tail ends in exact zeros.
    S f;
    ModelRig rig;
    const std::vector<float> out = rig.run(f, test::burstThenSilence(4096, 32768, 2.0f), 0.5f, 1.0f, S::Saturate);
    EXPECT_EQ(test::peak(std::span<const float>(out).last(1024)), 0.0f);
}

} // namespace
} // namespace orvik
