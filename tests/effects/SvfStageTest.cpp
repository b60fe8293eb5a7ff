/*
 * Measures the filter stage from outside: a sine runs through a fresh stage, and the level of the
 * settled output at that frequency is compared with the response expected for the type, corner and
 * damping. controlForHz turns a corner in hertz into a control value, and svfResponseDb does the
 * run for the table of cases and for the comparison between rates. The last two tests look at
 * state instead: the coefficients left in the work buffer and the type kept between blocks.
 */
#include "effects/SvfStage.h"

#include "support/AudioMeasure.h"
#include "EffectTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

namespace orvik {
namespace {

// Control value whose table entry is the given corner frequency.
float controlForHz(double hz) {
    // Inverts a scale of 119 semitone steps on which step 63 is 440 Hz: 880 Hz gives (63 + 12) /
    // 119, about 0.630.
    return static_cast<float>((63.0 + 12.0 * std::log2(hz / 440.0)) / 119.0);
}

double svfResponseDb(int type, int sampleRate, double cornerHz, double probeHz, float damping) {
    SvfStage svf;
    const int n = 32768;
    auto in = test::sineWave(probeHz, sampleRate, n);
    std::vector<float> outL(n + 4), outR(n + 4), work(n + 4), control(n + 4, controlForHz(cornerHz));
    svf.process(n, sampleRate, in.data(), in.data(), outL.data(), outR.data(), work.data(), control.data(),
                damping, type);
    EXPECT_EQ(outL, outR);
    // Only the second half is measured, so that the start-up transient has died away; the four
    // spare samples at the end stay out.
    const std::span<const float> tail(outL.data() + n / 2, static_cast<std::size_t>(n / 2));
    return test::magnitudeDbAt(tail, sampleRate, probeHz);
}

struct SvfCase {
    const char* what;
    int type;
    double cornerHz, probeHz;
    float damping;
    double expectDb, tolDb;
};

TEST(SvfStage, ResponsesAtChosenFrequencies) {
    // With damping d the gain at the corner is 1 / d: 1.4142 gives -3 dB and 0.25 gives +12 dB.
    // Three octaves past it, as from 500 to 4000 Hz, the loss is 3 x 12 = 36 dB.
    const SvfCase cases[] = {
        {"low-pass passes the bass", SvfStage::LowPass, 1000, 100, 1.4142f, 0.0, 0.3},
        {"low-pass near -3 dB at its corner", SvfStage::LowPass, 1000, 1000, 1.4142f, -3.0, 1.0},
        {"low-pass falls 12 dB per octave", SvfStage::LowPass, 500, 4000, 1.4142f, -36.0, 2.0},
        {"high-pass cuts the bass", SvfStage::HighPass, 2000, 250, 1.4142f, -36.0, 2.0},
        {"high-pass passes the treble", SvfStage::HighPass, 500, 8000, 1.4142f, 0.0, 0.5},
        {"band-pass peaks at its centre", SvfStage::BandPass, 1000, 1000, 1.0f, 0.0, 1.0},
        {"band-pass rejects far away", SvfStage::BandPass, 1000, 50, 1.0f, -26.0, 2.0},
        {"resonance lifts the corner", SvfStage::LowPass, 1000, 1000, 0.25f, 12.0, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(svfResponseDb(c.type, 44100, c.cornerHz, c.probeHz, c.damping), c.expectDb, c.tolDb) << c.what;
    EXPECT_LT(svfResponseDb(SvfStage::Notch, 44100, 1000, 1000, 1.0f), -30.0) << "notch";
}

TEST(SvfStage, CornerStaysInHertzAtOtherRates) {
    // The table is laid out for 44.1 kHz; other rates rescale it, so a control
    // means the same corner frequency everywhere.
    for (int rate : {32000, 48000, 96000}) {
        for (double probe : {500.0, 2000.0, 6000.0}) {
            EXPECT_NEAR(svfResponseDb(SvfStage::LowPass, rate, 2000, probe, 1.4142f),
                        svfResponseDb(SvfStage::LowPass, 44100, 2000, probe, 1.4142f), 0.6)
                << rate << " Hz, probe " << probe;
        }
    }
}

TEST(SvfStage, WorkBufferHoldsScaledCoefficients) {
    SvfStage svf;
    std::vector<float> in(8, 0.0f), out(8), work(8), control(8, 0.5f);
    svf.process(4, 44100, in.data(), in.data(), out.data(), out.data(), work.data(), control.data(), 1.0f, 0);
    // Copied before the next call overwrites work; at 48 kHz the same control must give 44100 /
    // 48000 = 0.91875 of it.
    const float at44 = work[0];
    svf.process(4, 48000, in.data(), in.data(), out.data(), out.data(), work.data(), control.data(), 1.0f, 0);
    EXPECT_FLOAT_EQ(work[0], at44 * 0.91875f);
}

TEST(SvfStage, UnknownTypeKeepsSelection) {
    // A high-pass selection must survive a block with an unknown type.
    SvfStage a;
    const int n = 4096;
    auto in = test::sineWave(100, 44100, n);
    std::vector<float> outA(n + 4), work(n + 4), control(n + 4, controlForHz(2000));
    a.process(n / 2, 44100, in.data(), in.data(), outA.data(), outA.data(), work.data(), control.data(), 1.4f, 2);
    // This block continues from the filter state of the first, so the two together must match
    // ref's single run; a change of type would show from sample 2048 on.
    a.process(n / 2, 44100, in.data() + n / 2, in.data() + n / 2, outA.data() + n / 2, outA.data() + n / 2,
              work.data(), control.data(), 1.4f, 7);
    SvfStage ref;
    std::vector<float> outRefL(n + 4), outRefR(n + 4);
    ref.process(n, 44100, in.data(), in.data(), outRefL.data(), outRefR.data(), work.data(), control.data(), 1.4f, 2);
    for (int i = 0; i < n; ++i)
        ASSERT_FLOAT_EQ(outA[static_cast<std::size_t>(i)], outRefL[static_cast<std::size_t>(i)]) << i;
}

} // namespace
} // namespace orvik
