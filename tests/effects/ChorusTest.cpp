/*
 * Checks the chorus effect by feeding known signals through it and measuring what comes out. Each
 * case builds a rig with neutral settings, overrides the few parameters under test, in most cases
 * lets the rig settle, then processes a left and a right buffer in place. Impulses show where taps
 * land and how large they are, a sine shows pitch shift, and noise shows level, width and decay.
 * Many expected positions rest on the rig's default delay, which puts the tap at sample 442 at
 * 44.1 kHz.
 */
#include "effects/ModuleFxChorus.h"

#include "effects/ChorusComponent.h"
#include "effects/EffectTables.h"
#include "support/AudioMeasure.h"
#include "EffectTestSignals.h"
#include "FxHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

namespace orvik {
namespace {

using C = ModuleFxChorus;

// A chorus at a sample rate, bound as the engine binds it.
// A chorus bound as the engine binds it: one still voice, no feedback, open
// input filters, wet only.
struct ChorusRig : test::FxRig<ModuleFxChorus> {
    // These values are the baseline the sample positions below depend on. Delay 0.5 gives 0.04 x
    // (0.2406 + 0.01) = 0.010024 s, which is 442 samples at 44.1 kHz, and feedback 0.5 is the
    // neutral middle, so no repeat follows. Changing a default here moves or alters the taps in
    // tests that don't set that parameter themselves.
    explicit ChorusRig(float rate = 44100.0f)
        : FxRig(rate, "fx_chorus", {259, 258, 260, 261, 262, 263, 264, 265, 266, 708}) {
        set({{C::kMode, test::listItem(0)},
             {C::kDelay, 0.5f},
             {C::kFeedback, 0.5f},
             {C::kRate, 0.0f},
             {C::kDepth, 0.0f},
             {C::kWide, 0.0f},
             {C::kHicut, 1.0f},
             {C::kLowcut, 0.0f},
             {C::kWet, 1.0f},
             {C::kMute, 0.0f}});
    }
};

TEST(Chorus, DecodesModeAndMuteWithinTheirRanges) {
    ChorusRig rig;
    // Item 6 is the last mode: item 7 and 1.0 both clamp down to 6, and a negative value clamps up
    // to 0.
    const std::pair<float, int> modes[] = {
        {0.0f, 0}, {test::listItem(3), 3}, {test::listItem(6), 6}, {test::listItem(7), 6}, {1.0f, 6}, {-1.0f, 0}};
    for (auto [v, expect] : modes) {
        rig.set({{C::kMode, v}});
        EXPECT_EQ(rig.fx.mode(), expect) << v;
    }
    rig.set({{C::kMute, 1.0f}});
    EXPECT_EQ(rig.fx.mute(), 1);
    // 0.4 must read as unmuted, so a value that is merely above zero is not enough to mute.
    rig.set({{C::kMute, 0.4f}});
    EXPECT_EQ(rig.fx.mute(), 0);
}

TEST(Chorus, StillSingleVoiceIsOneTapAtTheDelayCurve) {
    struct Case {
        float rate, delay;
        double seconds; // 0.04 x (curve(delay) + 0.01), at most 0.04
    };
    const Case cases[] = {
        {44100.0f, 0.5f, 0.04 * (0.2406 + 0.01)},
        {44100.0f, 1.0f, 0.04},
        {44100.0f, 0.0f, 0.04 * 0.01},
        {32000.0f, 1.0f, 0.04},
        {48000.0f, 0.5f, 0.04 * (0.2406 + 0.01)},
        {96000.0f, 1.0f, 0.04},
        {192000.0f, 0.5f, 0.04 * (0.2406 + 0.01)},
    };
    for (const auto& c : cases) {
        ChorusRig rig(c.rate);
        rig.set({{C::kDelay, c.delay}});
        rig.settle(1.0f);
        // Has to hold the longest tap with its summing window: 0.04 s at 96 kHz is sample 3840,
        // plus 48 samples.
        const int n = 10000;
        auto l = test::impulse(n), r = test::impulse(n);
        rig.process(l, r, n);
        // The input low-pass tops out near 11 kHz, so the tap is a pulse about 0.1 ms wide
        // that carries the whole impulse.
        const double expect = c.seconds * c.rate;
        // A tenth of a millisecond in samples, so the allowance scales with the rate: 4.4 samples
        // at 44.1 kHz, 19.2 at 192 kHz.
        const double tolerance = 1e-4 * c.rate;
        EXPECT_NEAR(test::peakIndex(l, 1, n), expect, tolerance) << c.rate << " Hz, delay " << c.delay;
        EXPECT_NEAR(test::peakIndex(r, 1, n), expect, tolerance);
        EXPECT_EQ(l[0], 0.0f) << "wet at 1 leaves no dry signal";
        // The low-pass spreads the impulse over several samples, so the peak height says little
        // about the tap's gain. The sum over the pulse does: it stays near 1 however wide the
        // pulse is.
        double area = 0.0;
        // The window around the shortest tap would start before the buffer.
        for (int i = std::max(0, static_cast<int>(expect - 5 * tolerance)); i < static_cast<int>(expect + 5 * tolerance);
             ++i)
            area += l[static_cast<std::size_t>(i)];
        EXPECT_NEAR(area, 1.0, 0.1);
    }
}

TEST(Chorus, FeedbackRepeatsTheTapWithItsSign) {
    // fback 1 feeds back +0.95, 0 feeds back -0.95, 0.5 nothing.
    const std::pair<float, double> cases[] = {{1.0f, 0.95}, {0.0f, -0.95}, {0.5f, 0.0}};
    for (auto [fback, ratio] : cases) {
        ChorusRig rig;
        rig.set({{C::kFeedback, fback}});
        rig.settle(1.0f);
        const int n = 2000;
        auto l = test::impulse(n), r = test::impulse(n);
        rig.process(l, r, n);
        // Sums 17 samples around a tap, enough to catch the smeared pulse. The centre must lie at
        // least 8 samples inside the buffer.
        const auto area = [&](int centre) {
            double s = 0.0;
            for (int i = centre - 8; i <= centre + 8; ++i)
                s += l[static_cast<std::size_t>(i)];
            return s;
        };
        // The first repeat comes one more delay later, at 2 x 442 = 884. Dividing by the first
        // tap's area cancels whatever share of the pulse the window misses, leaving the feedback
        // gain and its sign.
        EXPECT_NEAR(area(884) / area(442), ratio, 0.03) << fback;
    }
}

// Pitch in Hz of each 2048-sample window of the second second.
std::vector<double> windowPitches(const std::vector<float>& s, double rate) {
    // The signal must be at least two seconds long, and its first second is skipped as run-in.
    // Windows overlap by half. At 44.1 kHz each spans about 46 ms, short against the 615 ms sweep
    // at 1.625 Hz, so the pitch hardly moves within one, while the second as a whole covers more
    // than a full sweep.
    std::vector<double> out;
    for (int from = static_cast<int>(rate); from + 2048 <= static_cast<int>(2 * rate); from += 1024)
        out.push_back(test::estimatePitchHz(test::slice(s, from, from + 2048), rate, 500.0, 2000.0));
    return out;
}

TEST(Chorus, ModulatedDelayBendsThePitchBothWays) {
    for (float depth : {0.0f, 1.0f}) {
        ChorusRig rig;
        rig.set({{C::kDepth, depth}, {C::kRate, 0.5f}}); // 1.625 Hz
        const int n = 2 * 44100;
        auto l = test::sineWave(1000.0, 44100.0, n, 0.5f), r = l;
        rig.process(l, r, n);
        double lowest = 1e9, highest = 0.0;
        for (double hz : windowPitches(l, 44100.0)) {
            lowest = std::min(lowest, test::centsBetween(hz, 1000.0));
            highest = std::max(highest, test::centsBetween(hz, 1000.0));
        }
        // Depth 0 is the control run: with the rate still set, any deviation beyond 3 cents would
        // mean that the delay moves without depth.
        if (depth == 0.0f) {
            EXPECT_GT(lowest, -3.0);
            EXPECT_LT(highest, 3.0);
        } else {
            // About +-80 cents of Doppler shift at the steepest points of the sweep.
            EXPECT_LT(lowest, -30.0);
            EXPECT_GT(highest, 30.0);
            EXPECT_LT(highest, 150.0);
        }
    }
}

TEST(Chorus, WetMixesDelayedAndDrySignal) {
    for (float wet : {0.25f, 0.5f, 1.0f}) {
        ChorusRig rig;
        rig.set({{C::kWet, wet}});
        rig.settle(1.0f);
        const int n = 1000;
        auto l = test::impulse(n), r = test::impulse(n);
        // A fully wet twin supplies the tap height, so the test needs no figure for how much the
        // low-pass flattens the pulse. At wet 0.25, sample 0 must be 0.75 and sample 442 a quarter
        // of the twin's.
        ChorusRig reference;
        reference.settle(1.0f);
        auto rl = test::impulse(n), rr = test::impulse(n);
        reference.process(rl, rr, n);
        rig.process(l, r, n);
        EXPECT_NEAR(l[0], 1.0f - wet, 1e-6f);
        EXPECT_NEAR(l[442], rl[442] * wet, 1e-4f);
    }
}

TEST(Chorus, OffPassesTheSignalUntouched) {
    const int n = 4000;
    const auto input = test::sineWave(330.0, 44100.0, n, 0.7f);
    {
        ChorusRig rig; // wet 0 and nothing modulates it
        // Depth and rate are turned up to show that a running sweep leaves no trace at wet 0; the
        // comparison is exact, not within a tolerance.
        rig.set({{C::kWet, 0.0f}, {C::kDepth, 0.7f}, {C::kRate, 0.5f}});
        rig.settle(0.2f);
        auto l = input, r = input;
        rig.process(l, r, n);
        EXPECT_EQ(l, input);
        EXPECT_EQ(r, input);
    }
    {
        ChorusRig rig; // muted whatever the wet amount
        rig.set({{C::kMute, 1.0f}});
        auto l = input, r = input;
        rig.process(l, r, n);
        EXPECT_EQ(l, input);
        EXPECT_EQ(r, input);
    }
    {
        ChorusRig rig; // wet 0 with a matrix route still runs
        rig.set({{C::kWet, 0.0f}});
        rig.h.routeConstantTo(129); // Chr_DryWet
        ASSERT_TRUE(rig.h.matrix.isRouted(266));
        rig.settle(0.2f);
        auto l = input, r = input;
        rig.process(l, r, n);
        EXPECT_NE(l, input);
        // Sample 100 comes before the tap at 442, so only dry signal is there. Half of it
        // remaining means the route has raised wet from 0 to 0.5.
        EXPECT_NEAR(l[100], 0.5f * input[100], 1e-3f) << "half the dry signal before the tap";
    }
}

TEST(Chorus, EveryModeIsAudibleFiniteAndItsOwn) {
    const int n = 44100;
    // One fixed noise buffer feeds all modes, so a difference between two outputs comes from the
    // mode alone.
    const auto input = test::whiteNoise(n, 7);
    std::vector<std::vector<float>> outputs;
    for (int mode = 0; mode < 7; ++mode) {
        ChorusRig rig;
        rig.set({{C::kMode, test::listItem(mode)},
                 {C::kDepth, 0.6f},
                 {C::kRate, 0.5f},
                 {C::kFeedback, 0.7f},
                 {C::kWide, 1.0f},
                 {C::kHicut, 0.9f},
                 {C::kLowcut, 0.1f}});
        auto l = input, r = input;
        rig.process(l, r, n);
        EXPECT_TRUE(test::allFinite(l) && test::allFinite(r)) << mode;
        EXPECT_GT(test::rms(test::slice(l, n / 2, n)), 0.2 * test::rms(test::slice(input, 0, n))) << mode;
        EXPECT_LT(test::peak(l), 20.0f) << mode;
        // Compares the left channel with that of each earlier mode, 21 pairs in all. The output is
        // stored only after this loop, otherwise a mode would be compared with itself and fail.
        for (const auto& other : outputs) {
            std::vector<float> diff(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i)
                diff[static_cast<std::size_t>(i)] = l[static_cast<std::size_t>(i)] - other[static_cast<std::size_t>(i)];
            EXPECT_GT(test::rms(diff), 0.01) << "mode " << mode << " sounds like an earlier one";
        }
        outputs.push_back(l);
    }
}

TEST(Chorus, WidthSpreadsAMonoInput) {
    const int n = 44100;
    const auto input = test::whiteNoise(n, 11);
    for (int mode : {2, 4, 6}) {
        for (float wide : {0.0f, 1.0f}) {
            ChorusRig rig;
            rig.set({{C::kMode, test::listItem(mode)}, {C::kDepth, 0.8f}, {C::kRate, 0.5f}, {C::kWide, wide}});
            rig.settle(0.3f);
            auto l = input, r = input;
            rig.process(l, r, n);
            if (wide == 0.0f) {
                // With equal inputs and no width, both channels must match sample for sample.
                EXPECT_EQ(l, r) << "mode " << mode;
                continue;
            }
            // The input is identical on both sides, so whatever remains in left minus right was
            // created by the chorus.
            std::vector<float> side(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i)
                side[static_cast<std::size_t>(i)] = l[static_cast<std::size_t>(i)] - r[static_cast<std::size_t>(i)];
            EXPECT_GT(test::rms(test::slice(side, n / 2, n)), 0.1 * test::rms(test::slice(l, n / 2, n)))
                << "mode " << mode;
        }
    }
}

TEST(Chorus, StableAndFiniteAtEverySampleRate) {
    for (float rate : {32000.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f}) {
        for (int mode = 0; mode < 7; ++mode) {
            for (float fback : {0.0f, 1.0f}) {
                ChorusRig rig(rate);
                rig.set({{C::kMode, test::listItem(mode)},
                         {C::kFeedback, fback},
                         {C::kDepth, 1.0f},
                         {C::kRate, 1.0f},
                         {C::kWide, 1.0f},
                         {C::kDelay, 0.3f}});
                // Half a second of noise, then 2.5 seconds to die away. At a loop gain of 0.95,
                // falling by a factor of 1000 takes about 135 passes from that gain alone, so a
                // much longer delay or a shorter run could fail the tail check.
                const int loud = static_cast<int>(rate * 0.5f), n = static_cast<int>(rate * 3.0f);
                auto l = test::noiseBurst(n, loud, 3), r = test::noiseBurst(n, loud, 4);
                rig.process(l, r, n);
                const auto tail = test::slice(l, n - static_cast<int>(rate * 0.1f), n);
                SCOPED_TRACE(testing::Message() << rate << " Hz, mode " << mode << ", fback " << fback);
                EXPECT_TRUE(test::allFinite(l) && test::allFinite(r));
                EXPECT_LT(test::peak(l), 200.0f);
                EXPECT_LT(test::rms(tail), 1e-3 * test::rms(test::slice(l, 0, loud)));
                // Denormals are counted after the burst because a decaying feedback loop is where
                // values shrink into that range.
                EXPECT_EQ(test::countDenormals(test::slice(l, loud, n)), 0u);
                EXPECT_EQ(test::countDenormals(test::slice(r, loud, n)), 0u);
            }
        }
    }
}

TEST(Chorus, SilenceStaysSilent) {
    for (int mode = 0; mode < 7; ++mode) {
        ChorusRig rig;
        rig.set({{C::kMode, test::listItem(mode)},
                 {C::kFeedback, 1.0f},
                 {C::kDepth, 1.0f},
                 {C::kRate, 0.7f},
                 {C::kWide, 1.0f}});
        const int n = 44100;
        std::vector<float> l(n + 4, 0.0f), r = l;
        rig.process(l, r, n);
        // Exact zero is required even at full feedback and depth, so the loop may not start up or
        // add an offset by itself.
        EXPECT_EQ(test::peak(test::slice(l, 0, n)), 0.0f) << mode;
        EXPECT_EQ(test::peak(test::slice(r, 0, n)), 0.0f) << mode;
    }
}

TEST(Chorus, SoundResetClearsTheLines) {
    ChorusRig rig;
    rig.set({{C::kFeedback, 1.0f}});
    rig.settle(1.0f);
    // Shorter than the 442-sample delay, so the impulse is still inside when the lines are
    // cleared. Left in place, it would emerge 142 samples into the next run and repeat at 584 with
    // a gain of 0.95, both well within the 4000 samples checked.
    const int n = 300;
    auto l = test::impulse(n), r = test::impulse(n);
    rig.process(l, r, n); // the impulse sits in the line, its tap 442 samples away
    rig.fx.clearDelayLines();
    std::vector<float> ml(4004, 0.0f), mr = ml;
    rig.process(ml, mr, 4000);
    EXPECT_LT(test::peak(test::slice(ml, 0, 4000)), 0.01f);
}

} // namespace
} // namespace orvik
