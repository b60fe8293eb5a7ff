/*
 * Renders the oscillator in noise mode and judges the samples by level, brightness, channel
 * difference and pitch, because random noise has no expected waveform to compare with. Each render
 * starts from a fresh rig: setUp() applies a NoiseCase, a note-on follows, and the rendered
 * buffers are measured. The proof lies mostly in comparisons, such as a dark render against a
 * bright one or one note against the next.
 */
#include "OscillatorRig.h"

#include "support/AudioMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvik {
namespace {

using test::OscillatorRig;

// List parameters take normalized floats in steps of 0.001001001, so this selects item 1.
constexpr float kNoiseMode = 1 * 0.001001001f;

// Share of the signal's energy in its sample-to-sample changes: high for bright
// noise, near 0 for noise low-passed far below the sample rate.
double brightness(const std::vector<float>& y) {
    // y needs at least one sample: size() is unsigned, so 0 − 1 would wrap to a huge length.
    std::vector<float> d(y.size() - 1);
    for (std::size_t i = 1; i < y.size(); ++i)
        d[i - 1] = y[i] - y[i - 1];
    // The floor makes silence give 0 instead of 0 / 0. A signal alternating between +1 and −1
    // gives about 2, a constant one 0.
    return test::rms(d) / std::max(1e-12, test::rms(y));
}

struct NoiseCase {
    float width, wtmix, ctrlA, phase;
    int keyTrack;
};

void setUp(OscillatorRig& rig, const NoiseCase& c) {
    rig.osc.setParameter(kOscParamType, kNoiseMode);
    rig.osc.setParameter(kOscParamWidth, c.width);
    rig.osc.setParameter(kOscParamWtMix, c.wtmix);
    rig.osc.setParameter(kOscParamCtrlA, c.ctrlA);
    rig.osc.setParameter(kOscParamPhase, c.phase);
    rig.osc.setParameter(kOscParamKeyTrack, static_cast<float>(c.keyTrack));
}

TEST(NoiseMode, WidthZeroGivesBothChannelsTheSameNoise) {
    for (float width : {0.0f, 1.0f}) {
        OscillatorRig rig;
        setUp(rig, {width, 0.0f, 0.3f, 0.0f, 0});
        rig.noteOn(0, 60.0f);
        std::vector<float> l, r;
        rig.render(0, 8192, l, r);
        EXPECT_TRUE(test::allFinite(l));
        EXPECT_GT(test::rms(l), 1e-3);
        double diff = 0.0;
        for (std::size_t i = 0; i < l.size(); ++i)
            diff = std::max(diff, static_cast<double>(std::fabs(l[i] - r[i])));
        if (width == 0.0f) {
            EXPECT_EQ(diff, 0.0);
        } else {
            EXPECT_GT(diff, 1e-3);
        }
    }
}

TEST(NoiseMode, KeyTrackOffCutoffFollowsCtrlA) {
    // ctrlA 0.2: low-pass near note 51 (~150 Hz); 0.45: low-pass at note 114 (~9 kHz);
    // 0.95: high-pass at note 114.
    auto render = [](float ctrlA) {
        OscillatorRig rig;
        setUp(rig, {0.0f, 0.0f, ctrlA, 0.0f, 0});
        rig.noteOn(0, 60.0f);
        const auto y = rig.renderLeft(0, 16384);
        // Drops the first 4096 samples so that the start of the note stays out of the
        // measurements; 12288 remain.
        return std::vector<float>(y.begin() + 4096, y.end());
    };
    const auto dark = render(0.2f);
    const auto bright = render(0.45f);
    const auto high = render(0.95f);
    EXPECT_GT(test::rms(dark), 1e-3); // the filter passes its band
    EXPECT_LT(brightness(dark), 0.1);
    EXPECT_GT(brightness(bright), 3.0 * brightness(dark));
    EXPECT_GT(brightness(high), brightness(bright));
    EXPECT_TRUE(test::allFinite(high));
}

TEST(NoiseMode, FixedPhaseRepeatsTheNoiseOfEveryNote) {
    for (float phase : {0.0f, 0.5f}) {
        OscillatorRig rig;
        setUp(rig, {0.5f, 0.0f, 0.3f, phase, 1});
        rig.renderLeft(0, 4096); // let the controls settle
        rig.noteOn(0, 60.0f);
        const auto first = rig.renderLeft(0, 1024);
        // No note-off comes between the two notes, so only the phase setting decides whether the
        // noise starts over here or continues from sample 1024.
        rig.noteOn(0, 60.0f);
        const auto second = rig.renderLeft(0, 1024);
        double diff = 0.0;
        for (std::size_t i = 0; i < first.size(); ++i)
            diff = std::max(diff, static_cast<double>(std::fabs(first[i] - second[i])));
        if (phase > 0.0f) {
            EXPECT_LT(diff, 1e-6) << "each note's noise should be the same";
        } else {
            EXPECT_GT(diff, 1e-4) << "the noise runs on";
        }
    }
}

TEST(NoiseMode, FullWaveMixPlaysTheWaveThroughTheFilter) {
    OscillatorRig rig;
    setUp(rig, {0.0f, 1.0f, 0.0f, 0.0f, 1});
    rig.osc.setParameter(kOscParamCtrlB, 0.0f); // weakest resonance
    rig.noteOn(0, 57.0f);
    const auto y = rig.renderLeft(0, 16384);
    // Note 57 lies 12 semitones below note 69, so the wave must sound at 440 / 2 = 220 Hz.
    const std::vector<float> t(y.begin() + 4096, y.end());
    EXPECT_NEAR(test::centsBetween(test::estimatePitchHz(t, rig.rate), 220.0), 0.0, 3.0);
    EXPECT_TRUE(test::allFinite(t));
}

} // namespace
} // namespace orvik
