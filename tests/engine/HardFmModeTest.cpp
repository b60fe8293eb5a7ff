#include "OscillatorModeRender.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvik {
namespace {

using test::ModeSettings;

// The modulator runs at a harmonic ratio of the carrier, so the sidebands land
// on multiples of carrier / denominator: ratio 2 keeps only the odd harmonics,
// ratio 3 loses every third, and ratio 2/3 puts the fundamental an octave and a
// fifth below the note.
TEST(HardFmMode, CtrlBChoosesTheRatioAndWithItTheHarmonics) {
    struct Partial {
        double multiple; // of the note's frequency
        bool present;
    };
    struct Case {
        float ctrlA, ctrlB;
        double pitchMultiple;
        std::vector<Partial> partials;
    };
    const Case cases[] = {
        {0.0f, 0.5f, 1.0, {{1, true}, {2, false}, {3, false}}},                  // no depth: the plain sine
        {0.5f, 0.5f, 1.0, {{1, true}, {2, false}, {3, true}, {4, false}, {5, true}}}, // ratio 2
        {0.5f, 0.2f, 1.0, {{1, true}, {2, true}, {3, true}}},                     // ratio 1
        {0.5f, 0.7f, 1.0, {{1, true}, {2, true}, {3, false}, {4, true}, {5, true}}},  // ratio 3
        {0.5f, 0.1f, 1.0 / 3.0, {{1.0 / 3.0, true}, {2.0 / 3.0, false}, {1, true}}},  // ratio 2/3
    };
    for (const Case& c : cases) {
        ModeSettings s;
        s.mode = kOscHardFm;
        s.ctrlA = c.ctrlA;
        s.ctrlB = c.ctrlB;
        const auto y = test::renderSettled(s);
        const double f = test::noteHz(s.key);
        EXPECT_NEAR(test::centsBetween(test::estimatePitchHz(y, s.rate), c.pitchMultiple * f), 0.0, 3.0) << c.ctrlB;
        for (const Partial& p : c.partials) {
            const double db = test::magnitudeDbAt(y, s.rate, p.multiple * f);
            if (p.present) {
                EXPECT_GT(db, -40.0) << "ctrlB " << c.ctrlB << ", x" << p.multiple;
            } else {
                EXPECT_LT(db, -60.0) << "ctrlB " << c.ctrlB << ", x" << p.multiple;
            }
        }
    }
}

// The depth limit of every wave reaches 0 at the top note, so full depth sounds
// exactly like no depth there (whatever the blend with the next wave), while it
// changes the sound lower down.
TEST(HardFmMode, DepthLimitSilencesTheModulationAtTheTopNote) {
    struct Case {
        int wave;
        float wtmix;
    };
    for (const Case& c : {Case{0, 0.0f}, Case{23, 0.5f}, Case{48, 1.0f}}) {
        for (float key : {127.0f, 60.0f}) {
            ModeSettings s;
            s.mode = kOscHardFm;
            s.wave = c.wave;
            s.wtmix = c.wtmix;
            s.ctrlB = 0.5f;
            s.key = key;
            s.ctrlA = 0.0f;
            const auto plain = test::renderSettled(s, 4096);
            s.ctrlA = 1.0f;
            const auto full = test::renderSettled(s, 4096);
            float diff = 0.0f;
            for (std::size_t i = 0; i < plain.size(); ++i)
                diff = std::max(diff, std::fabs(plain[i] - full[i]));
            if (key == 127.0f)
                EXPECT_EQ(diff, 0.0f) << "wave " << c.wave;
            else
                EXPECT_GT(diff, 0.05f) << "wave " << c.wave;
        }
    }
}

TEST(HardFmMode, StableAtEveryRateUnderExtremeSettings) { test::expectStableAtEveryRate(kOscHardFm); }

} // namespace
} // namespace orvik
