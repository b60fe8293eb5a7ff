#include "OscillatorModeRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvik {
namespace {

using test::ModeSettings;
using test::OscillatorRig;

// The loudest of the first `count` harmonics of f.
int loudestHarmonic(const std::vector<float>& y, double rate, double f, int count) {
    int best = 1;
    double bestDb = -1e9;
    for (int k = 1; k <= count; ++k) {
        const double db = test::magnitudeDbAt(y, rate, k * f);
        if (db > bestDb) {
            bestDb = db;
            best = k;
        }
    }
    return best;
}

// The synced carrier sweeps up to six octaves while the sound keeps the note's
// period: the spectrum peaks at the harmonic nearest the carrier ratio. At ctrlB
// 0 carrier and master share the pitch and the note itself is heard.
TEST(AmSyncMode, HarmonicsFollowTheSyncedCarrierAtTheNotePitch) {
    for (float ctrlB : {0.0f, 0.25f, 0.5f, 0.6f, 0.75f}) {
        ModeSettings s;
        s.mode = kOscAmSync;
        s.ctrlB = ctrlB;
        const auto y = test::renderSettled(s);
        const double f = test::noteHz(s.key);
        const double ratio = std::pow(2.0, 72.0 * ctrlB / 12.0);
        const int loudest = loudestHarmonic(y, s.rate, f, 40);
        EXPECT_NEAR(loudest, ratio, 1.0) << ctrlB;
        // The waveform repeats at the note's period: nothing sounds between its
        // harmonics, even where the carrier is.
        const double peakDb = test::magnitudeDbAt(y, s.rate, loudest * f);
        for (double between : {loudest - 0.5, loudest + 0.5})
            EXPECT_LT(test::magnitudeDbAt(y, s.rate, between * f), peakDb - 30.0) << ctrlB;
        if (ctrlB == 0.0f) {
            EXPECT_NEAR(test::centsBetween(test::estimatePitchHz(y, s.rate), f), 0.0, 3.0);
        }
    }
}

// With the carrier at exactly 8 x the note, its own second harmonic sits at 16 x:
// present for the saw, gone for the square (ctrlA 1) and for the sine (wtmix 1).
TEST(AmSyncMode, CtrlASquaresTheCarrierAndWtmixFadesToTheWave) {
    struct Case {
        float ctrlA, wtmix;
        bool secondHarmonic;
    };
    for (const Case& c : {Case{0.0f, 0.0f, true}, Case{1.0f, 0.0f, false}, Case{0.3f, 1.0f, false}}) {
        ModeSettings s;
        s.mode = kOscAmSync;
        s.ctrlA = c.ctrlA;
        s.ctrlB = 0.5f;
        s.wtmix = c.wtmix;
        s.wave = 0; // Sin
        const auto y = test::renderSettled(s);
        const double f = test::noteHz(s.key);
        const double relative = test::magnitudeDbAt(y, s.rate, 16 * f) - test::magnitudeDbAt(y, s.rate, 8 * f);
        if (c.secondHarmonic)
            EXPECT_NEAR(relative, -6.0, 1.5) << c.ctrlA << " " << c.wtmix;
        else
            EXPECT_LT(relative, -40.0) << c.ctrlA << " " << c.wtmix;
    }
}

// A fixed phase restarts master and carrier together at every note, so every
// note starts with the same waveform however long the previous one ran.
TEST(AmSyncMode, FixedPhaseRestartsMasterAndCarrierTogether) {
    OscillatorRig rig;
    ModeSettings s;
    s.mode = kOscAmSync;
    s.ctrlA = 0.4f;
    s.ctrlB = 0.3f;
    test::applySettings(rig, s);
    rig.noteOn(0, 48.0f);
    rig.renderLeft(0, 8192); // the controls settle and the readers take up the note
    rig.noteOn(0, 48.0f);
    const auto first = rig.renderLeft(0, 2048);
    rig.renderLeft(0, 777);
    rig.noteOn(0, 48.0f);
    const auto second = rig.renderLeft(0, 2048);
    ASSERT_GT(test::rms(first), 0.01);
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_NEAR(first[i], second[i], 1e-5f) << i;
}

TEST(AmSyncMode, StableAtEveryRateUnderExtremeSettings) { test::expectStableAtEveryRate(kOscAmSync); }

} // namespace
} // namespace orvik
