#include "OscillatorModeRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvik {
namespace {

using test::ModeSettings;

double pwmHarmonicDb(const std::vector<float>& y, const ModeSettings& s, int k) {
    return test::magnitudeDbAt(y, s.rate, k * test::noteHz(s.key));
}

// Without a pulse (width 0) the mode is the plain saw scaled by 1.3 plus 0.11.
TEST(SawPwmMode, ZeroWidthIsTheScaledSaw) {
    ModeSettings s;
    s.mode = kOscSawPwm;
    const auto pwm = test::renderSettled(s);
    s.mode = kOscClassic;
    const auto saw = test::renderSettled(s);
    ASSERT_EQ(pwm.size(), saw.size());
    for (std::size_t i = 0; i < pwm.size(); ++i) // one voice: gain 0.5
        ASSERT_NEAR(pwm[i], 1.3f * saw[i] + 0.5f * 0.11f, 1e-5f) << i;
    EXPECT_NEAR(test::centsBetween(test::estimatePitchHz(pwm, s.rate), test::noteHz(s.key)), 0.0, 2.0);
}

// A square pulse (width 0.5) keeps the even harmonics well down; narrower or
// wider pulses bring them back.
TEST(SawPwmMode, WidthMovesTheEvenHarmonics) {
    auto secondOverFirst = [](float width) {
        ModeSettings s;
        s.mode = kOscSawPwm;
        s.ctrlB = width;
        const auto y = test::renderSettled(s);
        return pwmHarmonicDb(y, s, 2) - pwmHarmonicDb(y, s, 1);
    };
    const double square = secondOverFirst(0.5f);
    EXPECT_LT(square, secondOverFirst(0.25f) - 10.0);
    EXPECT_LT(square, secondOverFirst(0.75f) - 10.0);
}

// ctrlA sets the pulse rate to 1-4 times the note: that harmonic stands out.
TEST(SawPwmMode, CtrlAMultipliesThePulseRate) {
    for (int multiple = 1; multiple <= 4; ++multiple) {
        ModeSettings s;
        s.mode = kOscSawPwm;
        s.ctrlA = (static_cast<float>(multiple) - 0.5f) / 3.99f;
        s.ctrlB = 0.5f;
        const auto y = test::renderSettled(s);
        const double target = pwmHarmonicDb(y, s, multiple);
        for (int k = 1; k <= 10; ++k) {
            if (k != multiple) {
                EXPECT_GT(target, pwmHarmonicDb(y, s, k)) << "multiple " << multiple << ", harmonic " << k;
            }
        }
    }
}

TEST(SawPwmMode, StableAtEveryRateUnderExtremeSettings) { test::expectStableAtEveryRate(kOscSawPwm); }

} // namespace
} // namespace orvik
