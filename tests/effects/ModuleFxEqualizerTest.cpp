/*
 * Drives the equalizer's three separately called stages with sines and constants and checks the
 * levels that come out. Stage 1 is tested for the three bands, stage 2 for warm and soft, stage 3
 * for volume and boost. A test sets parameters on a fresh module, settles the smoothers where the
 * start would disturb the result, then measures. Calling SetUp again within a test gives the next
 * case a new module on the same harness.
 */
#include "effects/ModuleFxEqualizer.h"

#include "support/AudioMeasure.h"
#include "EffectTestSignals.h"
#include "FxHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <span>

namespace orvik {
namespace {

using E = ModuleFxEqualizer;

class EqualizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Some tests call SetUp several times on one harness, so the pool is reset before the next
        // module is prepared from it.
        h.pool.reset();
        eq = std::make_unique<ModuleFxEqualizer>();
        // Order matters: the position of a global id in this list is the local index that
        // setParameter takes.
        h.prepare(*eq, "fx_equalizer", {11, 711, 713, 712, 12, 13, 14, 15, 16, 17, 18, 19, 20, 9});
    }

    void set(std::initializer_list<std::pair<int, float>> values) {
        for (auto [local, v] : values)
            eq->setParameter(local, v);
    }

    void stage(int which, std::vector<float>& l, std::vector<float>& r, int n) {
        h.run(l, r, n, [&](int len, float** b) { eq->processStage(which, len, b); });
    }

    // Lets every smoother reach its target on silence through all three stages.
    void settle() {
        std::vector<float> l(44104, 0.0f), r(44104, 0.0f);
        for (int s = 1; s <= 3; ++s)
            stage(s, l, r, 44100);
    }

    double gainDb(int which, double hz) {
        const int n = 65536;
        // An amplitude of 0.01 leaves a 20 dB boost at only 0.1. The second half alone is
        // measured, past the onset, and subtracting 20 log10(0.01) = -40 dB turns the level into a
        // gain: a reading of -20 dB means +20 dB.
        auto l = test::sineWave(hz, 44100, n, 0.01f), r = l;
        stage(which, l, r, n);
        return test::magnitudeDbAt(std::span<const float>(l.data() + n / 2, n / 2), 44100, hz) - 20.0 * std::log10(0.01);
    }

    // Declared before eq so that it is destroyed after it: the module was given the addresses of
    // the harness's context, pool and matrix.
    test::FxHarness h;
    std::unique_ptr<ModuleFxEqualizer> eq;
};

TEST_F(EqualizerTest, PowerOffLeavesStageOneBitIdentical) {
    set({{E::kPower, 0.0f}, {E::kLowLevel, 1.0f}, {E::kMidLevel, 0.0f}});
    const int n = 4096;
    auto l = test::sineWave(100, 44100, n), r = test::sineWave(5000, 44100, n);
    const auto l0 = l, r0 = r;
    // There is no settling first, so even the opening samples have to match.
    stage(1, l, r, n);
    EXPECT_EQ(l, l0);
    EXPECT_EQ(r, r0);
}

TEST_F(EqualizerTest, CentreGainsPassUnchanged) {
    set({{E::kPower, 1.0f}, {E::kLowLevel, 0.5f}, {E::kMidLevel, 0.5f}, {E::kHighLevel, 0.5f}});
    settle();
    const int n = 4096;
    auto l = test::sineWave(100, 44100, n), r = test::sineWave(5000, 44100, n);
    const auto l0 = l, r0 = r;
    stage(1, l, r, n);
    for (int i = 0; i < n; ++i) {
        ASSERT_NEAR(l[static_cast<std::size_t>(i)], l0[static_cast<std::size_t>(i)], 3e-5f);
        ASSERT_NEAR(r[static_cast<std::size_t>(i)], r0[static_cast<std::size_t>(i)], 3e-5f);
    }
}

TEST_F(EqualizerTest, BandsCutAndBoostTwentyDb) {
    struct Case {
        const char* what;
        int level;
        float value;
        double probeHz, expectDb, tolDb;
    };
    // Frequency controls at their defaults: low 0.25 (about 58 Hz), mid 0.5
    // (about 580 Hz), high 0.75 (about 5.8 kHz); Q controls at the largest Q so
    // the bands stay apart.
    const Case cases[] = {
        {"low shelf +20", E::kLowLevel, 1.0f, 20.0, 20.0, 1.5},
        {"low shelf -20", E::kLowLevel, 0.0f, 20.0, -20.0, 1.5},
        {"low shelf leaves the treble", E::kLowLevel, 1.0f, 3000.0, 0.0, 0.5},
        {"high shelf +20", E::kHighLevel, 1.0f, 19000.0, 20.0, 1.5},
        {"high shelf leaves the bass", E::kHighLevel, 1.0f, 200.0, 0.0, 0.5},
    };
    for (const auto& c : cases) {
        // set applies its pairs in order, so the band under test, last in the list, replaces its
        // own centre value of 0.5.
        SetUp();
        set({{E::kPower, 1.0f}, {E::kLowLevel, 0.5f}, {E::kMidLevel, 0.5f}, {E::kHighLevel, 0.5f}, {E::kLowQ, 1.0f},
             {E::kMidQ, 1.0f}, {E::kHighQ, 1.0f}, {c.level, c.value}});
        settle();
        EXPECT_NEAR(gainDb(1, c.probeHz), c.expectDb, c.tolDb) << c.what;
    }
    // The peak at its own centre frequency.
    SetUp();
    set({{E::kPower, 1.0f}, {E::kLowLevel, 0.5f}, {E::kMidLevel, 1.0f}, {E::kHighLevel, 0.5f}, {E::kMidQ, 1.0f},
         {E::kMidFreq, 53.0f / 119.0f}});
    settle();
    // The control value 53/119 puts the peak at 440 Hz. A decade higher, the boost has to be gone.
    EXPECT_NEAR(gainDb(1, 440.0), 20.0, 0.2);
    EXPECT_NEAR(gainDb(1, 4400.0), 0.0, 0.5);
}

TEST_F(EqualizerTest, WarmRemovesDcAndLiftsTheBass) {
    set({{E::kWarm, 1.0f}});
    const int n = 44100;
    std::vector<float> l(n + 4, 0.5f), r(n + 4, 0.5f);
    stage(2, l, r, n);
    EXPECT_LT(std::fabs(l[n - 1]), 1e-3f) << "DC is gone after a second";
    SetUp();
    set({{E::kWarm, 1.0f}});
    // The broad shelf and the gentle high-pass together lift the low bass by
    // about 3.5 dB around 50 Hz and leave the mids.
    EXPECT_NEAR(gainDb(2, 50.0), 3.48, 0.3);
    // The high-pass takes away more here than at 50 Hz, so the lift is smaller.
    EXPECT_NEAR(gainDb(2, 20.0), 2.36, 0.3);
    EXPECT_NEAR(gainDb(2, 5000.0), 0.0, 0.2);
}

TEST_F(EqualizerTest, SoftTouchesOnlyTheTopOctave) {
    set({{E::kSoft, 1.0f}});
    EXPECT_NEAR(gainDb(2, 1000.0), 0.0, 0.2);
    EXPECT_LT(gainDb(2, 20000.0), -3.0);
}

TEST_F(EqualizerTest, OutputStageVolumeCurveAndBoost) {
    struct Case {
        float volume, boost, in, out, tol;
    };
    // In the linear part the output is in * volume * 0.5447, so the last case gives 0.4 * 0.5 *
    // 0.5447 = 0.1089. Boost comes after the curve's limit of 1, so boosted output can reach 2.
    const Case cases[] = {
        {0.0f, 0.0f, 0.8f, 0.0f, 0.0f},       // volume 0: silence
        {1.0f, 0.0f, 1.0f, 0.5447f, 0.002f},  // the linear middle of the curve
        {1.0f, 0.0f, -1.0f, -0.5447f, 0.002f},
        {1.0f, 1.0f, 1.0f, 1.0894f, 0.004f},  // boost doubles after the curve
        {1.0f, 0.0f, 2.5f, 1.0f, 1e-6f},      // the curve ends at +-1
        {1.0f, 0.0f, -7.0f, -1.0f, 1e-6f},
        {1.0f, 1.0f, 3.0f, 2.0f, 1e-6f},
        {0.5f, 0.0f, 0.4f, 0.1089f, 0.002f},
    };
    for (const auto& c : cases) {
        SetUp();
        set({{E::kVolume, c.volume}, {E::kBoost, c.boost}, {E::kPower, 0.0f}});
        settle();
        std::vector<float> l(260, c.in), r(260, -c.in);
        stage(3, l, r, 256);
        EXPECT_NEAR(l[100], c.out, c.tol) << c.volume << " " << c.boost << " " << c.in;
        EXPECT_NEAR(r[100], -c.out, c.tol) << c.volume << " " << c.boost << " " << c.in;
        EXPECT_EQ(l[256], c.in) << "nothing past the block is touched";
    }
}

TEST_F(EqualizerTest, VolumeChangesGlideWithoutClicks) {
    set({{E::kVolume, 0.2f}});
    settle();
    set({{E::kVolume, 1.0f}});
    const int n = 8192;
    std::vector<float> l(n + 4, 1.0f), r(n + 4, 1.0f);
    // The output climbs from 0.2 * 0.5447 = 0.109 to 0.545, a step of 0.436 if it did not glide.
    // The step check below stops at n because the four slack samples still hold 1.0 and would
    // count as a jump.
    stage(3, l, r, n);
    // A jump of 0.8 glides at 240 Hz: tens of samples, not one.
    EXPECT_LT(test::maxStep(std::span<const float>(l.data(), n)), 0.02f);
    EXPECT_NEAR(l[n - 1], 0.5447f, 0.002f);
}

} // namespace
} // namespace orvik
