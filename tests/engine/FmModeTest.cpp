#include "OscillatorModeRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvik {
namespace {

using test::ModeSettings;
using test::OscillatorRig;

// A sine carrier phase-modulated by a sine of index beta has its sidebands at
// carrier +- k x modulator with the amplitudes J_k(beta). Depth 1 is a whole
// cycle of phase offset, beta = 2 pi x ctrlA; one voice plays at gain 0.5.
TEST(FmMode, SidebandsFollowTheBesselAmplitudesOfTheDepth) {
    struct Case {
        float ctrlA;
        int semitones; // modulator above the carrier
    };
    const Case cases[] = {{0.0f, 7}, {0.1f, 7}, {0.2f, 5}, {0.3f, 19}};
    for (const Case& c : cases) {
        ModeSettings s;
        s.mode = kOscFm;
        s.ctrlA = c.ctrlA;
        s.ctrlB = static_cast<float>(c.semitones) / 48.0f;
        const auto y = test::renderSettled(s);
        const double fc = test::noteHz(s.key);
        const double fm = test::noteHz(s.key + c.semitones);
        const double beta = 2.0 * M_PI * c.ctrlA;
        for (int k = 0; k <= 2; ++k) {
            const double expected = 20.0 * std::log10(std::max(1e-9, 0.5 * std::fabs(std::cyl_bessel_j(k, beta))));
            for (double hz : {fc + k * fm, std::fabs(fc - k * fm)}) {
                const double measured = test::magnitudeDbAt(y, s.rate, hz);
                if (expected < -80.0) {
                    EXPECT_LT(measured, -70.0) << "depth " << c.ctrlA << ", sideband " << k << " at " << hz;
                } else {
                    EXPECT_NEAR(measured, expected, 0.7) << "depth " << c.ctrlA << ", sideband " << k << " at " << hz;
                }
            }
        }
        if (c.ctrlA == 0.0f) {
            EXPECT_NEAR(test::centsBetween(test::estimatePitchHz(y, s.rate), fc), 0.0, 2.0);
        }
    }
}

// wtmix 1 leaves only the wave at the modulator pitch, which ctrlB raises by up
// to four octaves; the depth no longer matters.
TEST(FmMode, FullWaveMixPlaysTheWaveAtTheModulatorPitch) {
    for (float ctrlB : {0.0f, 0.5f, 1.0f}) {
        ModeSettings s;
        s.mode = kOscFm;
        s.key = 36.0f;
        s.ctrlA = 0.6f;
        s.ctrlB = ctrlB;
        s.wtmix = 1.0f;
        const auto y = test::renderSettled(s);
        const double expected = test::noteHz(36.0 + 48.0 * ctrlB);
        EXPECT_NEAR(test::centsBetween(test::estimatePitchHz(y, s.rate, 20.0, 8000.0), expected), 0.0, 2.0) << ctrlB;
        EXPECT_LT(test::magnitudeDbAt(y, s.rate, 2.0 * expected), -60.0) << ctrlB; // a sine: no FM left
    }
}

// A note that retriggers a sounding envelope lets the depth glide from where it
// was instead of jumping to the new ctrlA; once there, the sound is the same.
TEST(FmMode, RetriggerOverASoundingEnvelopeGlidesTheDepth) {
    std::vector<float> afterRetrigger[2];
    for (int glide = 0; glide < 2; ++glide) {
        OscillatorRig rig;
        std::array<float, 17> levels{};
        std::array<float*, 17> levelPtrs{};
        for (int v = 0; v < 17; ++v)
            levelPtrs[v] = &levels[v];
        rig.pool.amp.levelAtRetrigger = levelPtrs.data();
        ModeSettings s;
        s.mode = kOscFm;
        s.ctrlB = 7.0f / 48.0f;
        test::applySettings(rig, s);
        rig.noteOn(0, 48.0f);
        rig.renderLeft(0, 4096);
        levels[0] = glide ? 0.8f : 0.0f;
        rig.osc.setParameter(kOscParamCtrlA, 0.5f);
        rig.noteOn(0, 48.0f);
        afterRetrigger[glide] = rig.renderLeft(0, 4096);
    }
    const auto& jump = afterRetrigger[0];
    const auto& glide = afterRetrigger[1];
    auto rmsDiff = [&](std::size_t from, std::size_t to) {
        std::vector<float> d;
        for (std::size_t i = from; i < to; ++i)
            d.push_back(jump[i] - glide[i]);
        return test::rms(d);
    };
    EXPECT_GT(rmsDiff(0, 256), 0.05);      // the glide is still on its way
    EXPECT_LT(rmsDiff(2048, 4096), 1e-6);  // and then arrives exactly
}

TEST(FmMode, StableAtEveryRateUnderExtremeSettings) { test::expectStableAtEveryRate(kOscFm); }

} // namespace
} // namespace orvik
