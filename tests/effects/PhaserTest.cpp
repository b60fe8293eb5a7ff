/*
 * Runs the phaser through a test harness and compares its measured output with closed-form
 * predictions of where the notches should lie. Two helpers turn a sweep position into a corner and
 * a corner into notch frequencies, while the rig holds the phaser still so that sine probes can
 * read it like a fixed filter. The notch tests join both halves: they predict a frequency, then
 * measure gain there or search for the deepest point. Other tests feed noise, bursts or silence
 * and check stereo equality, bypass, decay and exact zeros. Parameters must be set before the
 * signal is run, since processing overwrites the buffers in place.
 */
#include "effects/ModuleFxPhaser.h"

#include "effects/EffectTables.h"
#include "engine/common/EngineTables.h"
#include "support/AudioMeasure.h"
#include "EffectTestSignals.h"
#include "FxHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>

namespace orvik {
namespace {

using P = ModuleFxPhaser;

// The corner in Hz of a sweep position 0..1 on the note scale.
double cornerHz(double control) {
    // The position spans 119 steps between table entries. For 0.5 it is 59.5, so the result lies
    // halfway between entries 59 and 60.
    const double p = std::clamp(control, 0.0, 1.0) * 119.0;
    // Capping k at 118 keeps k + 1 inside the table. At position 1.0 the fraction then becomes 1
    // and the result is exactly entry 119.
    const int k = std::min(static_cast<int>(p), 118);
    return noteFrequencyTable[k] + (noteFrequencyTable[k + 1] - noteFrequencyTable[k]) * (p - k);
}

// The frequency where a chain of `sections` equal first-order all-passes with
// corner `hz` has turned the phase by (2m + 1) x pi: the notches of a half-wet mix.
double notchHz(double hz, double rate, int sections, int m) {
    // Each section turns the phase by 2 x atan(tan(pi x f / rate) / w), so the sum is solved for
    // the tangent and then for f. With two sections and m = 0 the tangent factor is 1: a corner
    // value of 1000 at 44100 Hz gives a notch near 318 Hz. m must stay below sections / 2, or the
    // angle reaches a quarter turn or more.
    const double w = hz / rate;
    const double t = w * std::tan((2 * m + 1) * std::numbers::pi / (2.0 * sections));
    return rate / std::numbers::pi * std::atan(t);
}

// A phaser bound as the engine binds it: two sections at a fixed corner, no
// feedback, half wet.
struct PhaserRig : test::FxRig<ModuleFxPhaser> {
    // Depth 0 keeps the LFO from moving the corner, which the gain measurements below depend on.
    // Tests override single values after this and settle again where they need a steady state.
    explicit PhaserRig(float rate = 44100.0f) : FxRig(rate, "fx_phaser", {250, 251, 252, 253, 254, 255, 256, 707}) {
        set({{P::kStages, test::listItem(0)},
             {P::kFreq, 0.5f},
             {P::kFeedback, 0.5f},
             {P::kSpread, 0.0f},
             {P::kRate, 0.0f},
             {P::kDepth, 0.0f},
             {P::kWet, 0.5f},
             {P::kMute, 0.0f}});
        settle(0.5f);
    }

    // Steady-state gain in dB of each side for a sine at hz (the phaser being
    // still, it is a fixed filter).
    std::pair<double, double> gainDb(double hz) {
        // The first 3000 samples let the filter's transient die away; only the last 3000 are
        // measured.
        const int n = 6000;
        auto l = test::sineWave(hz, h.rate, n, 0.5f), r = l;
        // The input level is taken before the call below replaces the sine with the output. Using
        // the same window for both means a partial cycle at low frequencies affects them nearly
        // alike.
        const double in = test::rms(test::slice(l, n - 3000, n));
        process(l, r, n);
        return {20.0 * std::log10(test::rms(test::slice(l, n - 3000, n)) / in),
                20.0 * std::log10(test::rms(test::slice(r, n - 3000, n)) / in)};
    }

    // The deepest point of each side on a 1/24-octave grid.
    std::pair<double, double> deepestHz(double from, double to) {
        // The huge starting gains make the first grid point the initial best for both sides.
        std::pair<double, double> best{from, from}, lowest{1e9, 1e9};
        // One step is a factor of about 1.029, so the nearest grid point is within about 1.5
        // percent of the true notch. That leaves room inside the 4 percent tolerance used by the
        // LFO test.
        for (double hz = from; hz <= to; hz *= std::pow(2.0, 1.0 / 24.0)) {
            const auto g = gainDb(hz);
            if (g.first < lowest.first)
                lowest.first = g.first, best.first = hz;
            if (g.second < lowest.second)
                lowest.second = g.second, best.second = hz;
        }
        return best;
    }
};

TEST(Phaser, DecodesStagesAndMuteWithinTheirRanges) {
    PhaserRig rig;
    // Item 9 and 1.0 lie past the last mode and saturate at 8; a negative value saturates at 0.
    const std::pair<float, int> cases[] = {
        {0.0f, 0}, {test::listItem(5), 5}, {test::listItem(8), 8}, {test::listItem(9), 8}, {1.0f, 8}, {-0.5f, 0}};
    for (auto [v, expect] : cases) {
        rig.set({{P::kStages, v}});
        EXPECT_EQ(rig.fx.stages(), expect) << v;
    }
    rig.set({{P::kMute, 1.0f}});
    EXPECT_EQ(rig.fx.mute(), 1);
}

TEST(Phaser, StillSweepPutsOneNotchPerSectionPair) {
    // "1_stage" runs 2 sections, "4_stages" 8, "6_stages" 12.
    const std::pair<int, int> modes[] = {{0, 2}, {3, 8}, {5, 12}};
    for (auto [stages, sections] : modes) {
        PhaserRig rig;
        rig.set({{P::kStages, test::listItem(stages)}, {P::kFreq, 0.7f}});
        rig.settle(0.2f);
        // Position 0.7 is 83.3 on the table scale, three tenths of the way from entry 83 to 84.
        const double corner = cornerHz(0.7);
        // A chain of N sections passes an odd multiple of pi N / 2 times: once for 2 sections,
        // four times for 8 and six times for 12.
        for (int m = 0; m < sections / 2; ++m) {
            const double notch = notchHz(corner, 44100.0, sections, m);
            // Notches outside this range are left unmeasured.
            if (notch < 40.0 || notch > 15000.0)
                continue;
            EXPECT_LT(rig.gainDb(notch).first, -25.0) << sections << " sections, notch " << m << " at " << notch;
        }
        // Between the notches the two paths add up again: where the chain has turned
        // by a full cycle, or for one pair of sections far below its notch.
        const double w = corner / 44100.0;
        // A full turn needs tan(pi / sections), which has no finite value for two sections, so
        // that case uses a low frequency instead. At an eighth of the notch the pair has turned by
        // about 28 degrees, and the half-wet sum loses only about 0.3 dB.
        const double between = sections == 2
                                   ? notchHz(corner, 44100.0, 2, 0) / 8.0
                                   : 44100.0 / std::numbers::pi * std::atan(w * std::tan(std::numbers::pi / sections));
        EXPECT_GT(rig.gainDb(between).first, -1.0) << sections << " sections at " << between;
    }
}

TEST(Phaser, NotchesFollowTheLfo) {
    PhaserRig rig;
    rig.set({{P::kFreq, 0.3f}, {P::kDepth, 0.6f}, {P::kSpread, 1.0f}});
    // The sweep is modelled as the base position plus depth x 0.7 x LFO shape. A shape value of -1
    // would give 0.3 - 0.42 = -0.12, which cornerHz clamps to 0.
    const auto expected = [&](float phase) {
        const double control = 0.3 + 0.6 * 0.7 * fxLfoShape(phase, 0.3f);
        return notchHz(cornerHz(control), 44100.0, 2, 0);
    };
    // Call this only while the LFO rate is 0. The scan runs about 200 sines of 6000 samples each,
    // so a moving LFO would change the filter between grid points and the phase read at the start
    // would no longer apply.
    const auto check = [&](double& leftNotch) {
        rig.settle(0.3f);
        const float p = rig.fx.component().phase();
        float pr = p + 0.125f; // the right LFO leads by an eighth of a cycle
        // The phase wraps into one cycle: 0.95 on the left becomes 1.075 and then 0.075 on the
        // right.
        if (pr > 1.0f)
            pr -= 1.0f;
        const auto found = rig.deepestHz(40.0, 12000.0);
        EXPECT_NEAR(found.first / expected(p), 1.0, 0.04) << "left at phase " << p;
        EXPECT_NEAR(found.second / expected(pr), 1.0, 0.04) << "right at phase " << p;
        leftNotch = found.first;
        return p;
    };
    double first = 0.0, second = 0.0;
    const float p0 = check(first);
    // Let the LFO run to the far side of its cycle and hold it there.
    rig.set({{P::kRate, 0.6f}});
    const float start = fxLfoShape(p0, 0.3f);
    // Steps of 5 ms let the loop stop soon after the shape has moved by 0.7. The guard ends it
    // after 5 seconds of audio if that never happens.
    for (int guard = 0; guard < 1000 && std::fabs(fxLfoShape(rig.fx.component().phase(), 0.3f) - start) < 0.7f; ++guard)
        rig.settle(0.005f);
    // The LFO must be frozen again before the second scan.
    rig.set({{P::kRate, 0.0f}});
    check(second);
    // A shape change of 0.7 moves the position by 0.42 x 0.7 = 0.294, about 35 table steps if no
    // clamping occurs, so a ratio of 2 is a cautious lower limit.
    EXPECT_GT(std::max(first, second) / std::min(first, second), 2.0) << first << " Hz and " << second << " Hz";
}

TEST(Phaser, FullWetIsAnAllPass) {
    PhaserRig rig;
    // With no dry signal there is nothing to cancel against, so the phase turn leaves the level
    // flat. This also relies on the rig's neutral feedback, because a feedback loop around the
    // chain would colour the response.
    rig.set({{P::kWet, 1.0f}, {P::kStages, test::listItem(5)}});
    rig.settle(0.2f);
    for (double hz : {60.0, 250.0, 1000.0, 4000.0, 12000.0})
        EXPECT_NEAR(rig.gainDb(hz).first, 0.0, 0.2) << hz;
}

TEST(Phaser, ZeroSpreadKeepsTheSidesEqual) {
    const int n = 44100;
    const auto input = test::whiteNoise(n, 5);
    for (int stages : {2, 7}) {
        // Both sides get identical input, so spread is what can separate them. The LFO runs at
        // full depth here; with a still sweep, spread 1 might go unnoticed.
        for (float spread : {0.0f, 1.0f}) {
            PhaserRig rig;
            rig.set({{P::kStages, test::listItem(stages)},
                     {P::kSpread, spread},
                     {P::kDepth, 1.0f},
                     {P::kRate, 0.6f},
                     {P::kFreq, 0.2f}});
            auto l = input, r = input;
            rig.process(l, r, n);
            // Exact equality is intended: equal input and equal settings must give the same bits
            // on both sides.
            if (spread == 0.0f)
                EXPECT_EQ(l, r) << stages;
            else
                EXPECT_NE(l, r) << stages;
        }
    }
}

TEST(Phaser, VowelModesAreAudibleAndDistinct) {
    const int n = 44100;
    const auto input = test::whiteNoise(n, 9);
    std::vector<std::vector<float>> outputs;
    for (int stages = 6; stages <= 8; ++stages) {
        // Three modes at two sweep ends give six outputs. Each is compared with those before it,
        // 15 pairs in total.
        for (float freq : {0.0f, 1.0f}) {
            PhaserRig rig;
            rig.set({{P::kStages, test::listItem(stages)}, {P::kFreq, freq}, {P::kWet, 1.0f}, {P::kFeedback, 0.55f}});
            auto l = input, r = input;
            rig.process(l, r, n);
            EXPECT_TRUE(test::allFinite(l));
            // Only the second half is judged, which leaves out the start-up. The output must keep
            // more than 5 percent of the input's level.
            EXPECT_GT(test::rms(test::slice(l, n / 2, n)), 0.05 * test::rms(test::slice(input, 0, n)));
            for (const auto& other : outputs) {
                double d = 0.0;
                for (int i = n / 2; i < n; ++i)
                    d += std::pow(l[static_cast<std::size_t>(i)] - other[static_cast<std::size_t>(i)], 2.0);
                // This is the RMS of the sample differences. The noise is the same in each run, so
                // a difference comes from the mode or the sweep position.
                EXPECT_GT(std::sqrt(d / (n / 2)), 0.01) << "vowel mode " << stages << " at freq " << freq;
            }
            outputs.push_back(l);
        }
    }
}

TEST(Phaser, OffPassesTheSignalUntouched) {
    const int n = 4000;
    const auto input = test::sineWave(440.0, 44100.0, n, 0.7f);
    {
        PhaserRig rig;
        rig.set({{P::kWet, 0.0f}, {P::kDepth, 1.0f}, {P::kRate, 0.5f}});
        rig.settle(0.2f);
        auto l = input, r = input;
        rig.process(l, r, n);
        EXPECT_EQ(l, input);
        EXPECT_EQ(r, input);
    }
    {
        PhaserRig rig;
        // There is no settling run here, so mute has to take effect from the very first sample.
        rig.set({{P::kMute, 1.0f}, {P::kWet, 1.0f}});
        auto l = input, r = input;
        rig.process(l, r, n);
        EXPECT_EQ(l, input);
        EXPECT_EQ(r, input);
    }
    {
        PhaserRig rig;
        // A wet value of 0 alone bypasses the effect, but a modulation route to it can raise the
        // amount, so the routed phaser must keep processing.
        rig.set({{P::kWet, 0.0f}});
        rig.h.routeConstantTo(121); // Phs_DryWet
        ASSERT_TRUE(rig.h.matrix.isRouted(256));
        rig.settle(0.2f);
        auto l = input, r = input;
        rig.process(l, r, n);
        EXPECT_NE(l, input);
    }
}

TEST(Phaser, StableAndFiniteAtEverySampleRate) {
    for (float rate : {32000.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f}) {
        for (int stages = 0; stages < 9; ++stages) {
            for (float fback : {0.0f, 1.0f}) {
                PhaserRig rig(rate);
                rig.set({{P::kStages, test::listItem(stages)},
                         {P::kFeedback, fback},
                         {P::kDepth, 1.0f},
                         {P::kRate, 1.0f},
                         {P::kSpread, 1.0f},
                         {P::kFreq, 0.0f},
                         {P::kWet, 1.0f}});
                // Half a second of noise is followed by two seconds of tail: 22050 and 110250
                // samples at 44.1 kHz.
                const int loud = static_cast<int>(rate * 0.5f), n = static_cast<int>(rate * 2.5f);
                auto l = test::noiseBurst(n, loud, 3), r = test::noiseBurst(n, loud, 4);
                rig.process(l, r, n);
                SCOPED_TRACE(testing::Message() << rate << " Hz, stages " << stages << ", fback " << fback);
                EXPECT_TRUE(test::allFinite(l) && test::allFinite(r));
                EXPECT_LT(test::peak(l), 100.0f);
                const int tenth = static_cast<int>(rate * 0.1f);
                // The last tenth of a second must be below a tenth of the level just after the
                // burst. The small constant keeps the strict comparison true when both are zero.
                EXPECT_LT(test::rms(test::slice(l, n - tenth, n)),
                          0.1 * test::rms(test::slice(l, loud, loud + tenth)) + 1e-9);
                // Denormals are counted from the end of the burst on, where decaying feedback
                // would produce them.
                EXPECT_EQ(test::countDenormals(test::slice(l, loud, n)), 0u);
                EXPECT_EQ(test::countDenormals(test::slice(r, loud, n)), 0u);
            }
        }
    }
}

TEST(Phaser, SilenceStaysSilent) {
    for (int stages = 0; stages < 9; ++stages) {
        PhaserRig rig;
        rig.set({{P::kStages, test::listItem(stages)},
                 {P::kFeedback, 1.0f},
                 {P::kDepth, 1.0f},
                 {P::kRate, 0.7f},
                 {P::kWet, 1.0f}});
        // With feedback at its maximum, even a tiny offset made inside the effect could circulate
        // and show up, so the peak must be exactly zero.
        const int n = 44100;
        std::vector<float> l(n + 4, 0.0f), r = l;
        rig.process(l, r, n);
        EXPECT_EQ(test::peak(test::slice(l, 0, n)), 0.0f) << stages;
        EXPECT_EQ(test::peak(test::slice(r, 0, n)), 0.0f) << stages;
    }
}

} // namespace
} // namespace orvik
