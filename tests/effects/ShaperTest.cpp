#include "effects/EffectTables.h"
#include "effects/ModuleFxShaper.h"
#include "effects/ShaperCurves.h"

#include "support/AudioMeasure.h"
#include "EffectTestSignals.h"
#include "FxHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <set>
#include <span>

namespace orvik {
namespace {

using S = ModuleFxShaper;
using Shaper = ShaperComponent;

constexpr float kShaperOn = 1.0f, kShaperOff = 0.0f;
float shaperItem(int k) { return static_cast<float>(k) * 0.001001001f; }

const std::initializer_list<int> kGlobals = {241, 242, 249, 243, 244, 245, 246, 247, 248, 706};

// A shaper on its own harness at one sample rate, set up as a plain shape
// with open filters, no crushing and wet only.
struct ShaperRig {
    explicit ShaperRig(float rate = 44100.0f) : h(rate) {
        shaper = std::make_unique<ModuleFxShaper>();
        h.prepare(*shaper, "fx_shaper", kGlobals);
        set({{S::kMode, shaperItem(Shaper::kSoft)}, {S::kBand, kShaperOn}, {S::kHq, kShaperOff}, {S::kDrive, 0.0f}, {S::kBit, 1.0f},
             {S::kRate, 1.0f}, {S::kHicut, 1.0f}, {S::kLowcut, 0.0f}, {S::kWet, 1.0f}, {S::kMute, kShaperOff}});
    }

    void set(std::initializer_list<std::pair<int, float>> values) {
        for (auto [local, v] : values)
            shaper->setParameter(local, v);
    }

    void process(std::vector<float>& l, std::vector<float>& r, int n) {
        h.run(l, r, n, [&](int len, float** b) { shaper->process(len, b); });
    }

    // Lets the smoothers settle on silence.
    void settle(double seconds = 0.5) {
        const int n = static_cast<int>(seconds * h.rate);
        std::vector<float> l(static_cast<std::size_t>(n) + 4, 0.0f), r = l;
        process(l, r, n);
    }

    // Both sides of a sine through the effect after settling; returns the left side
    // without its first `skip` seconds.
    std::vector<float> sine(double hz, float amplitude, double seconds = 0.5, double skip = 0.1) {
        settle();
        const int n = static_cast<int>(seconds * h.rate);
        auto l = test::sineWave(hz, h.rate, n, amplitude), r = l;
        process(l, r, n);
        return {l.begin() + static_cast<std::ptrdiff_t>(skip * h.rate), l.begin() + n};
    }

    test::FxHarness h;
    std::unique_ptr<ModuleFxShaper> shaper;
};

float curveRead(const float* table, int size, float x) { return wrappedRead(table, size, x); }

float driveAmount(float drive) { return wrappedRead(shaperDriveCurve, drive); }

// What one transfer shape does to a single sample x at drive d, from its curve.
float shapeOf(int mode, float d, float x) {
    const float D = driveAmount(d);
    const auto curve = [&](const float* t, int size, float pre, float offset, bool fold, float out) {
        float p = x * (D * pre + offset) + 0.5f;
        if (fold)
            p = p - std::floor(p);
        return out * curveRead(t, size, p) / (1.0f + d);
    };
    switch (mode) {
    case Shaper::kSoft: return curve(shaperSoftCurve.data(), 1024, 60.0f, 1.0f, false, 0.4f);
    case Shaper::kWarm: return curve(shaperWarmCurve.data(), 1024, 150.0f, 1.0f, false, 0.4f);
    case Shaper::kHard: return curve(shaperHardCurve.data(), 1024, 150.0f, 1.0f, false, 0.4f);
    case Shaper::kClip: return curve(shaperClipCurve.data(), 1024, 500.0f, 1.0f, false, 0.42f);
    case Shaper::kTube1: return curve(shaperTube1Curve.data(), 1024, 200.0f, 1.0f, false, 0.4f);
    case Shaper::kTube2: return curve(shaperTube2Curve.data(), 32, 60.0f, 1.0f, false, 0.4f);
    case Shaper::kFoldTriangle: return curve(shaperFoldTriangleCurve.data(), 5, 62.38f, 0.74f, true, 0.4f);
    case Shaper::kFoldSine: return curve(shaperFoldSineCurve.data(), 1024, 79.6178f, 0.1592f, true, 0.4f);
    case Shaper::kTube3: {
        const float g = D * 180.0f + 1.0f;
        const float p = curveRead(shaperClipCurve.data(), 1024, std::clamp(x, 0.0f, 10.0f) * g + 0.5f);
        const float q = curveRead(shaperTube3Curve.data(), 1024, std::clamp(x, -10.0f, 0.0f) * g * 0.25f + 1.0f);
        return (p + q) * 0.42f / (1.0f + d);
    }
    default: return 0.0f;
    }
}

double harmonicDb(std::span<const float> s, double rate, double hz) { return test::magnitudeDbAt(s, rate, hz); }

TEST(Shaper, SwitchedOffPassesTheSignalUntouched) {
    struct Case {
        const char* what;
        float wet, mute;
        bool route;
        bool untouched;
    };
    const Case cases[] = {
        {"wet 0", 0.0f, kShaperOff, false, true},
        {"muted", 1.0f, kShaperOn, false, true},
        {"wet 0 with a route to the wet amount", 0.0f, kShaperOff, true, false},
    };
    for (const auto& c : cases) {
        ShaperRig rig;
        rig.set({{S::kWet, c.wet}, {S::kMute, c.mute}, {S::kDrive, 0.8f}, {S::kHq, kShaperOn}});
        if (c.route) {
            rig.h.routeConstantTo(rig.h.matrix.destinationOf(248) + 1);
            ASSERT_TRUE(rig.h.matrix.isRouted(248));
        }
        const int n = 4096;
        const auto in = test::sineWave(300.0, 44100.0, n, 0.5f);
        auto l = in, r = in;
        rig.process(l, r, n);
        EXPECT_EQ(l == in && r == in, c.untouched) << c.what;
    }
}

TEST(Shaper, HarmonicsFollowTheCurve) {
    // A 500 Hz sine through each shape: the fundamental and harmonics 2-5 of the
    // output match those of the curve applied to the sine sample by sample.
    struct Case {
        int mode;
        float drive, amplitude;
        bool symmetric; // an odd-symmetric shape adds no even harmonics
    };
    const Case cases[] = {
        {Shaper::kSoft, 0.3f, 0.5f, true},       {Shaper::kWarm, 0.2f, 0.5f, true},        {Shaper::kHard, 0.3f, 0.5f, true},
        {Shaper::kClip, 0.1f, 0.5f, true},       {Shaper::kTube1, 0.0f, 0.3f, false},      {Shaper::kTube2, 0.0f, 0.4f, false},
        {Shaper::kTube3, 0.3f, 0.5f, false},     {Shaper::kFoldTriangle, 0.0f, 0.6f, false}, {Shaper::kFoldSine, 0.0f, 0.8f, true},
    };
    const double rate = 44100.0, hz = 500.0;
    for (const auto& c : cases) {
        ShaperRig rig;
        rig.set({{S::kMode, shaperItem(c.mode)}, {S::kDrive, c.drive}});
        const auto out = rig.sine(hz, c.amplitude);
        ASSERT_TRUE(test::allFinite(out));
        std::vector<float> model(out.size());
        for (std::size_t i = 0; i < model.size(); ++i)
            model[i] = shapeOf(c.mode, c.drive,
                               c.amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / rate)));
        const double fundamental = harmonicDb(out, rate, hz);
        for (int k = 1; k <= 5; ++k) {
            const double want = harmonicDb(model, rate, hz * k);
            const double got = harmonicDb(out, rate, hz * k);
            if (want > fundamental - 50.0) {
                EXPECT_NEAR(got, want, 1.0) << "mode " << c.mode << " harmonic " << k;
            } else {
                EXPECT_LT(got, fundamental - 40.0) << "mode " << c.mode << " harmonic " << k;
            }
            if (c.symmetric && k % 2 == 0) {
                EXPECT_LT(got, fundamental - 40.0) << "mode " << c.mode << " harmonic " << k;
            }
        }
        if (c.mode == Shaper::kTube1) { // the asymmetric tube adds a strong second harmonic
            EXPECT_GT(harmonicDb(out, rate, 2 * hz), fundamental - 20.0);
        }
    }
}

TEST(Shaper, MoreDriveMeansMoreHarmonicsAtABoundedLevel) {
    // Until the shape is driven into a square wave, every step of drive raises the
    // third harmonic against the fundamental; the level stays put meanwhile.
    struct Case {
        int mode;
        float drives[4];
    };
    const Case cases[] = {{Shaper::kSoft, {0.0f, 0.1f, 0.2f, 0.3f}}, {Shaper::kWarm, {0.0f, 0.03f, 0.06f, 0.1f}}};
    for (const auto& c : cases) {
        double lastThird = -200.0;
        for (float drive : c.drives) {
            ShaperRig rig;
            rig.set({{S::kMode, shaperItem(c.mode)}, {S::kDrive, drive}});
            const auto out = rig.sine(500.0, 0.1f);
            const double third = harmonicDb(out, 44100.0, 1500.0) - harmonicDb(out, 44100.0, 500.0);
            EXPECT_GT(third, lastThird + 1.0) << "mode " << c.mode << " drive " << drive;
            EXPECT_LT(test::peak(out), 0.5f) << "mode " << c.mode << " drive " << drive;
            lastThird = third;
        }
    }
}

TEST(Shaper, WetBlendsDryAndShapedSignals) {
    for (int hq : {0, 1}) {
        const int n = 8000;
        const auto in = test::sineWave(700.0, 44100.0, n, 0.6f);
        std::vector<float> outs[2];
        const float wets[2] = {1.0f, 0.35f};
        for (int k = 0; k < 2; ++k) {
            ShaperRig rig;
            rig.set({{S::kMode, shaperItem(Shaper::kWarm)}, {S::kDrive, 0.5f}, {S::kHq, hq ? kShaperOn : kShaperOff}, {S::kWet, wets[k]}});
            rig.settle();
            auto l = in, r = in;
            rig.process(l, r, n);
            outs[k] = l;
        }
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR(outs[1][i], 0.65f * in[i] + 0.35f * outs[0][i], 1e-5f) << "hq " << hq << " sample " << i;
    }
}

TEST(Shaper, NearSilentBlocksComeOutAsExactZeros) {
    // The curves map silence to a small offset (0.002 for soft); a block whose
    // magnitudes sum to at most 0.01 (over the 8x stream in the 8x path) must
    // not turn into a DC step.
    for (int mode : {Shaper::kSoft, Shaper::kWarm, Shaper::kTube1, Shaper::kFoldSine}) {
        for (int hq : {0, 1}) {
            ShaperRig rig;
            rig.set({{S::kMode, shaperItem(mode)}, {S::kHq, hq ? kShaperOn : kShaperOff}, {S::kDrive, 0.5f}});
            rig.settle();
            const int n = 2048;
            auto l = test::sineWave(200.0, 44100.0, n, 3e-6f), r = l;
            rig.process(l, r, n);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(l[i], 0.0f) << "mode " << mode << " hq " << hq << " sample " << i;
        }
    }
}

TEST(Shaper, CrusherHoldLastsTheSameTimeAtEveryRate) {
    // Sample-rate reduction at its strongest holds each value for 220 samples of
    // 44.1 kHz (plus one), whatever the engine's rate; a rising ramp makes every
    // held value new.
    for (float rate : {32000.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f}) {
        ShaperRig rig(rate);
        rig.set({{S::kMode, shaperItem(Shaper::kCrush)}, {S::kRate, 0.0f}});
        rig.settle();
        const int n = static_cast<int>(rate * 0.2f);
        std::vector<float> l(static_cast<std::size_t>(n) + 4), r;
        for (int i = 0; i < n; ++i)
            l[static_cast<std::size_t>(i)] = 0.1f + 0.8f * static_cast<float>(i) / static_cast<float>(n);
        r = l;
        rig.process(l, r, n);
        const int hold = static_cast<int>(220.0f * 44100.0f / rate + 1.0f);
        std::vector<int> changes;
        for (int i = 1; i < n; ++i)
            if (l[static_cast<std::size_t>(i)] != l[static_cast<std::size_t>(i - 1)])
                changes.push_back(i);
        ASSERT_GT(changes.size(), 5u) << rate;
        for (std::size_t k = 1; k < changes.size(); ++k)
            ASSERT_EQ(changes[k] - changes[k - 1], hold) << rate;
    }
}

TEST(Shaper, FewestBitsLeaveFourLevelsPerUnit) {
    ShaperRig rig;
    rig.set({{S::kMode, shaperItem(Shaper::kCrush)}, {S::kBit, 0.0f}});
    const auto out = rig.sine(300.0, 0.9f, 0.2, 0.05);
    std::set<float> levels(out.begin(), out.end());
    for (float v : levels)
        EXPECT_FLOAT_EQ(v * 4.0f, std::round(v * 4.0f)) << v;
    EXPECT_GE(levels.size(), 7u); // -1 .. 0.75 in quarters, or most of them
    EXPECT_LE(levels.size(), 9u);
}

TEST(Shaper, OversamplingKeepsAliasesDown) {
    // A hard-clipped 7 kHz sine: its 5th and 7th harmonics fold back to 9.1 and
    // 4.9 kHz at 44.1 kHz; the 8x path lets through much less of them.
    double alias[2];
    for (int hq : {0, 1}) {
        ShaperRig rig;
        rig.set({{S::kMode, shaperItem(Shaper::kHard)}, {S::kDrive, 0.6f}, {S::kHq, hq ? kShaperOn : kShaperOff}});
        const auto out = rig.sine(7000.0, 0.5f);
        const double ref = harmonicDb(out, 44100.0, 7000.0);
        alias[hq] = std::max(harmonicDb(out, 44100.0, 9100.0), harmonicDb(out, 44100.0, 4900.0)) - ref;
    }
    EXPECT_LT(alias[1], alias[0] - 6.0) << "plain " << alias[0] << " dB, 8x " << alias[1] << " dB";
}

TEST(Shaper, BandOffAddsTheFilteredAwayPartBack) {
    // With the high cut closed the shaped band is almost empty; band off brings
    // the dry remainder back (gain 1 + 2D), band on leaves it out.
    double level[2];
    for (int band : {0, 1}) {
        ShaperRig rig;
        rig.set({{S::kHicut, 0.0f}, {S::kBand, band ? kShaperOn : kShaperOff}, {S::kDrive, 0.0f}});
        level[band] = test::rms(rig.sine(3000.0, 0.5f));
    }
    EXPECT_NEAR(level[0], 0.5 / std::sqrt(2.0), 0.05);
    EXPECT_LT(level[1], 0.01);
}

TEST(Shaper, FurtherShapesSoundAlikeInBothPaths) {
    // The shapes past the list's items run at the base rate too, so a low tone
    // comes out of the plain path at about the level of the 8x path.
    for (int mode : {Shaper::kFoldSteps9, Shaper::kFoldSteps17, Shaper::kFoldSineTable, Shaper::kClipper}) {
        double level[2];
        for (int hq : {0, 1}) {
            ShaperRig rig;
            rig.set({{S::kMode, shaperItem(mode)}, {S::kHq, hq ? kShaperOn : kShaperOff}, {S::kDrive, 0.2f}});
            const auto out = rig.sine(150.0, 0.5f);
            ASSERT_TRUE(test::allFinite(out));
            level[hq] = test::rms(out);
        }
        EXPECT_GT(level[0], 0.02) << "mode " << mode;
        EXPECT_NEAR(20.0 * std::log10(level[0] / level[1]), 0.0, 0.5) << "mode " << mode;
    }
}

TEST(Shaper, StableAtEveryRateModeAndPath) {
    for (float rate : {32000.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f}) {
        for (int mode = 0; mode < Shaper::kModeCount; ++mode) {
            for (int path = 0; path < 4; ++path) {
                ShaperRig rig(rate);
                // Extreme settings: full drive, closed low cut against an open high cut and back.
                rig.set({{S::kMode, shaperItem(mode)}, {S::kHq, path & 1 ? kShaperOn : kShaperOff}, {S::kBand, path & 2 ? kShaperOn : kShaperOff},
                         {S::kDrive, 1.0f}, {S::kBit, 0.5f}, {S::kRate, 0.7f}, {S::kLowcut, path < 2 ? 1.0f : 0.0f},
                         {S::kHicut, path < 2 ? 1.0f : 0.0f}, {S::kWet, 0.8f}});
                const int n = static_cast<int>(rate * 0.1f);
                auto l = test::sineWave(110.0, rate, n, 1.0f), r = test::sineWave(7000.0, rate, n, 1.0f);
                // Then a long fade towards silence, where denormals would appear.
                for (int i = n / 2; i < n; ++i) {
                    const float fade = std::pow(1e-6f, static_cast<float>(i - n / 2) / static_cast<float>(n / 2));
                    l[static_cast<std::size_t>(i)] *= fade;
                    r[static_cast<std::size_t>(i)] *= fade;
                }
                rig.process(l, r, n);
                const std::span<const float> sl(l.data(), static_cast<std::size_t>(n));
                const std::span<const float> sr(r.data(), static_cast<std::size_t>(n));
                ASSERT_TRUE(test::allFinite(sl) && test::allFinite(sr)) << rate << " mode " << mode << " path " << path;
                EXPECT_EQ(test::countDenormals(sl) + test::countDenormals(sr), 0u) << rate << " mode " << mode;
                EXPECT_LT(std::max(test::peak(sl), test::peak(sr)), 8.0f) << rate << " mode " << mode << " path " << path;
            }
        }
    }
}

TEST(Shaper, ParametersDecodeAsTheRegistryStoresThem) {
    ShaperRig rig;
    struct Case {
        int local;
        float value;
        std::function<int()> read;
        int expect;
    };
    const Case cases[] = {
        {S::kMode, shaperItem(10), [&] { return rig.shaper->mode(); }, 10},
        {S::kMode, shaperItem(1), [&] { return rig.shaper->mode(); }, 1},
        {S::kMode, shaperItem(14), [&] { return rig.shaper->mode(); }, 14},
        {S::kMode, 1.0f, [&] { return rig.shaper->mode(); }, 14}, // past the last shape: the last
        {S::kBand, 1.0f, [&] { return rig.shaper->band(); }, 1},
        {S::kHq, 0.0f, [&] { return rig.shaper->hq(); }, 0},
        {S::kMute, 1.0f, [&] { return rig.shaper->mute(); }, 1},
        {S::kMute, std::nanf(""), [&] { return rig.shaper->mute(); }, 0},
    };
    for (const auto& c : cases) {
        rig.shaper->setParameter(c.local, c.value);
        EXPECT_EQ(c.read(), c.expect) << c.local << " = " << c.value;
    }
}

} // namespace
} // namespace orvik
