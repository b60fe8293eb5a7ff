#include "OscillatorRig.h"

#include "support/AudioMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvik {
namespace {

using test::OscillatorRig;

constexpr float kClassicItem = 0.001001001f; // one step of a 1000-step list

// Voice 0 at note 48 after the smoothers settled: 8192 samples.
std::vector<float> classic(float ctrlA, float ctrlB, float wtmix, int wave = 0) {
    OscillatorRig rig;
    rig.osc.setParameter(kOscParamCtrlA, ctrlA);
    rig.osc.setParameter(kOscParamCtrlB, ctrlB);
    rig.osc.setParameter(kOscParamWtMix, wtmix);
    rig.osc.setParameter(kOscParamWave, wave * kClassicItem);
    rig.osc.setParameter(kOscParamPhase, 0.5f); // a fixed start phase
    rig.noteOn(0, 48.0f);
    const auto y = rig.renderLeft(0, 16384);
    return {y.begin() + 8192, y.end()};
}

double harmonicDb(const std::vector<float>& y, int k) {
    return test::magnitudeDbAt(y, 44100.0, k * test::noteHz(48.0));
}

TEST(ClassicMode, PlainSawHasEveryHarmonicAndIgnoresThePulseWidth) {
    const auto a = classic(0.0f, 0.2f, 0.0f);
    const auto b = classic(0.0f, 0.8f, 0.0f);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << i;
    // A saw: harmonic k at 1/k of the fundamental.
    EXPECT_NEAR(harmonicDb(a, 2) - harmonicDb(a, 1), -6.02, 0.5);
    EXPECT_NEAR(harmonicDb(a, 3) - harmonicDb(a, 1), -9.54, 0.5);
}

TEST(ClassicMode, FullDepthAtHalfWidthIsASquare) {
    const auto y = classic(1.0f, 0.5f, 0.0f);
    EXPECT_LT(harmonicDb(y, 2) - harmonicDb(y, 1), -50.0); // even harmonics cancel
    EXPECT_NEAR(harmonicDb(y, 3) - harmonicDb(y, 1), -9.54, 0.5);
    // A narrower pulse brings the even harmonics back.
    const auto narrow = classic(1.0f, 0.25f, 0.0f);
    EXPECT_GT(harmonicDb(narrow, 2) - harmonicDb(narrow, 1), -10.0);
}

TEST(ClassicMode, FullWaveMixPlaysTheWaveAlone) {
    const auto sine = classic(0.7f, 0.3f, 1.0f, 0); // Sin
    EXPECT_LT(harmonicDb(sine, 2) - harmonicDb(sine, 1), -60.0);
    EXPECT_LT(harmonicDb(sine, 3) - harmonicDb(sine, 1), -60.0);
    EXPECT_NEAR(test::peak(sine), 0.5f, 0.01f); // one voice: gain 0.5 per side
    // Half way, saw and wave are both heard. ctrlB 0.5 shifts the wave half a
    // cycle, so its fundamental adds to the saw's: 0.5 x 0.4175 + 0.5 x 1 against
    // the saw's second harmonic 0.5 x 0.4175 / 2.
    const auto half = classic(0.0f, 0.5f, 0.5f, 0);
    const double expected = 20.0 * std::log10((0.5 * 0.4175 / 2.0) / (0.5 * 0.4175 + 0.5));
    EXPECT_NEAR(harmonicDb(half, 2) - harmonicDb(half, 1), expected, 0.5);
}

} // namespace
} // namespace orvik
