#include "OscillatorModeRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvik {
namespace {

using test::ModeSettings;

// Frequency of the loudest harmonic between lo and hi Hz, the saw's 1/k slope
// taken out: where the formant envelope peaks.
double envelopePeakHz(const std::vector<float>& y, const ModeSettings& s, double lo, double hi) {
    const double f = test::noteHz(s.key);
    double best = 0.0, bestDb = -1e9;
    for (int k = static_cast<int>(std::ceil(lo / f)); k * f <= hi; ++k) {
        const double db = test::magnitudeDbAt(y, s.rate, k * f) + 20.0 * std::log10(k);
        if (db > bestDb) {
            bestDb = db;
            best = k * f;
        }
    }
    return best;
}

// The resonators ring where their allpass chains turn through a half cycle,
// about 0.55-0.6 of each formant's nominal frequency; the peaks move with the
// vowel (ctrlA 0: point 0, ctrlA 1: point 4).
TEST(VowelMode, FormantPeaksMoveWithTheVowel) {
    struct Band {
        double lo, hi, expected;
    };
    struct Case {
        float ctrlA;
        std::vector<Band> bands;
    };
    const Case cases[] = {
        {0.0f, {{550, 900, 700}, {1400, 1950, 1720}, {2000, 2600, 2240}}},
        {1.0f, {{250, 450, 340}, {1150, 1700, 1440}, {1750, 2300, 1980}}},
    };
    for (const Case& c : cases) {
        ModeSettings s;
        s.mode = kOscVowel;
        s.key = 12.0f; // a dense row of harmonics to trace the envelope
        s.ctrlA = c.ctrlA;
        const auto y = test::renderSettled(s, 16384);
        for (const Band& b : c.bands) {
            const double peak = envelopePeakHz(y, s, b.lo, b.hi);
            EXPECT_NEAR(peak, b.expected, std::max(25.0, 0.05 * b.expected)) << "ctrlA " << c.ctrlA;
        }
    }
}

TEST(VowelMode, FormantFrequenciesOfTheVowelPoints) {
    const float point0[4] = {785.5f, 1154.0f, 3090.0f, 4190.0f};
    const float point4[4] = {257.5f, 560.0f, 2540.0f, 3640.0f};
    for (int m = 0; m < 4; ++m) {
        EXPECT_NEAR(ComponentVowel::formantHz(m, 0.0f, 0.0f), point0[m], 0.01f) << m;
        EXPECT_NEAR(ComponentVowel::formantHz(m, 1.0f, 0.0f), point4[m], 0.01f) << m;
    }
    // Below ctrlB 0.2 the first formant is softer.
    EXPECT_FLOAT_EQ(ComponentVowel::formantFeedback(0, 0.0f), -0.9f);
    EXPECT_FLOAT_EQ(ComponentVowel::formantFeedback(0, 0.2f), -0.976f);
    EXPECT_FLOAT_EQ(ComponentVowel::formantFeedback(1, 0.0f), -0.976f);
}

// The formants filter the saw, or with wtmix 1 the selected wave; either way the
// note's pitch is heard.
TEST(VowelMode, PlaysTheNoteAndFiltersTheSelectedWaveAtFullMix) {
    for (float wtmix : {0.0f, 1.0f}) {
        ModeSettings s;
        s.mode = kOscVowel;
        s.ctrlA = 0.5f;
        s.wtmix = wtmix;
        s.wave = 0; // Sin
        const auto y = test::renderSettled(s);
        const double f = test::noteHz(s.key);
        EXPECT_NEAR(test::centsBetween(test::estimatePitchHz(y, s.rate), f), 0.0, 3.0) << wtmix;
        const double second = test::magnitudeDbAt(y, s.rate, 2 * f) - test::magnitudeDbAt(y, s.rate, f);
        if (wtmix == 1.0f)
            EXPECT_LT(second, -60.0);
        else
            EXPECT_GT(second, -30.0);
    }
}

TEST(VowelMode, StableAtEveryRateUnderExtremeSettings) { test::expectStableAtEveryRate(kOscVowel); }

} // namespace
} // namespace orvik
