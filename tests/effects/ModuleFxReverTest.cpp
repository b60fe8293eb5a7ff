/*
 * Renders impulse responses of the reverb and compares their energy, timing and symmetry between
 * parameter settings. The exact sound of a mode is not pinned down; tests look for ringing, decay,
 * an exact pre-delay shift and finite output. make builds a new harness and module, and
 * impulseResponse settles the smoothers before it feeds the impulse. The module keeps its state
 * between calls, so a second render without SetUp continues the earlier tail, which the mode
 * switch and reset tests rely on.
 */
#include "effects/ModuleFxRever.h"

#include "support/AudioMeasure.h"
#include "EffectTestSignals.h"
#include "FxHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <span>

namespace orvik {
namespace {

using R = ModuleFxRever;

// The factor is about 1/999, so item 5 is stored as 0.005005 and item 999 would land at about 1.
float item(int k) { return static_cast<float>(k) * 0.001001001f; }

class ReverTest : public ::testing::Test {
protected:
    void SetUp() override { make(44100.0f); }

    void make(float rate) {
        // The harness is replaced along with the module, so a tempo that one case writes to the
        // pool does not carry over to the next.
        h = std::make_unique<test::FxHarness>(rate);
        rever = std::make_unique<ModuleFxRever>();
        h->prepare(*rever, "fx_rever", {279, 280, 282, 281, 283, 284, 285, 286, 287, 710});
        set({{R::kWet, 1.0f}, {R::kPretime, 0.0f}, {R::kSync, 0.0f}});
    }

    void set(std::initializer_list<std::pair<int, float>> values) {
        for (auto [local, v] : values)
            rever->setParameter(local, v);
    }

    void process(std::vector<float>& l, std::vector<float>& r, int n) {
        h->run(l, r, n, [&](int len, float** b) { rever->process(len, b); });
    }

    // Settles the smoothers on silence, then renders an impulse (both sides) and
    // what follows for `seconds`.
    std::pair<std::vector<float>, std::vector<float>> impulseResponse(float seconds) {
        // 8192 samples are about 0.19 s at 44.1 kHz. The returned vectors are four samples longer
        // than the rendered part, and those four stay zero.
        std::vector<float> sl(8192 + 4, 0.0f), sr(8192 + 4, 0.0f);
        process(sl, sr, 8192);
        const int n = static_cast<int>(h->rate * seconds);
        auto l = test::impulse(n), r = test::impulse(n);
        process(l, r, n);
        return {std::move(l), std::move(r)};
    }

    static int onset(const std::vector<float>& s, float threshold = 1e-6f) {
        for (std::size_t i = 0; i < s.size(); ++i)
            if (std::fabs(s[i]) > threshold)
                return static_cast<int>(i);
        return -1;
    }

    std::unique_ptr<test::FxHarness> h;
    std::unique_ptr<ModuleFxRever> rever;
};

double windowRms(const std::vector<float>& s, double rate, double from, double to) {
    // from and to are in seconds. The signal must reach to * rate samples and to must not be less
    // than from, as the span is taken without a check.
    const auto a = static_cast<std::size_t>(from * rate), b = static_cast<std::size_t>(to * rate);
    return test::rms(std::span<const float>(s.data() + a, b - a));
}

TEST_F(ReverTest, EveryModeRingsAndDecays) {
    for (int mode = 0; mode < reverbModeCount; ++mode) {
        SetUp();
        set({{R::kMode, item(mode)}, {R::kDecay, 0.5f}});
        auto [l, r] = impulseResponse(6.0f);
        SCOPED_TRACE(mode);
        EXPECT_TRUE(test::allFinite(l));
        EXPECT_TRUE(test::allFinite(r));
        EXPECT_EQ(test::countDenormals(l), 0u);
        // Both sides are added, so a mode that sounds mainly on one side still counts.
        const double early = windowRms(l, 44100, 0.0, 0.3) + windowRms(r, 44100, 0.0, 0.3);
        const double late = windowRms(l, 44100, 5.0, 6.0) + windowRms(r, 44100, 5.0, 6.0);
        EXPECT_GT(early, 1e-4) << "the mode makes sound";
        EXPECT_LT(late, early * 0.05) << "and its tail dies away";
        EXPECT_EQ(rever->component().currentMode(), mode);
    }
}

TEST_F(ReverTest, LongerDecayRingsLonger) {
    const auto tail = [&](float decay) {
        SetUp();
        set({{R::kMode, item(2)}, {R::kDecay, decay}});
        auto [l, r] = impulseResponse(3.0f);
        return windowRms(l, 44100, 2.0, 3.0);
    };
    // A factor of 4 in RMS is about 12 dB, measured on the left side from 2 to 3 s after the
    // impulse.
    EXPECT_GT(tail(0.9f), 4.0 * tail(0.3f));
}

TEST_F(ReverTest, ModesSoundDifferentAndSwitchWithoutCuttingTheTail) {
    std::vector<std::vector<float>> responses;
    for (int mode : {0, 2, 4}) {
        SetUp();
        set({{R::kMode, item(mode)}});
        responses.push_back(impulseResponse(0.5f).first);
    }
    EXPECT_NE(responses[0], responses[1]);
    EXPECT_NE(responses[1], responses[2]);

    // A mode change keeps the lines: the tail of the old mode goes on.
    SetUp();
    set({{R::kMode, item(2)}, {R::kDecay, 0.8f}});
    impulseResponse(0.5f);
    set({{R::kMode, item(4)}});
    // The input is silent from here on, so whatever sounds in the first 0.1 s comes from the
    // impulse fed under mode 2.
    std::vector<float> l(22050 + 4, 0.0f), r(22050 + 4, 0.0f);
    process(l, r, 22050);
    EXPECT_EQ(rever->component().currentMode(), 4);
    EXPECT_EQ(rever->component().record().trr, 1);
    EXPECT_GT(windowRms(l, 44100, 0.0, 0.1), 1e-4);
}

TEST_F(ReverTest, PreDelayShiftsTheWholeResponse) {
    // "dmension" holds its modulated delays still, so the response is time-invariant
    // and a pre-delay of D samples shifts it by exactly D.
    set({{R::kMode, item(5)}});
    const auto bypass = impulseResponse(0.5f).first;
    // A silent response would match itself at any shift, so this makes sure there is something to
    // compare.
    ASSERT_GT(test::rms(bypass), 1e-4);
    struct Case {
        const char* what;
        float tempo, sync, division, pretime;
        int shift;
    };
    // The shift is the delay in seconds times 44100: an eighth at 120 bpm lasts 0.25 s, or 11025
    // samples, and a quarter at 150 bpm lasts 0.4 s, or 17640.
    const Case cases[] = {{"free 0.1 s", 120.0f, 0.0f, item(7), 0.1f, 4410},
                          {"1/8 at 120 bpm", 120.0f, 1.0f, item(7), 0.0f, 11025},
                          {"1/4 at 150 bpm", 150.0f, 1.0f, item(10), 0.0f, 17640}};
    for (const auto& c : cases) {
        SetUp();
        // This has to follow SetUp, which replaces the harness and the pool with it.
        h->pool.lastPositiveTempo = c.tempo;
        set({{R::kMode, item(5)}, {R::kSync, c.sync}, {R::kDivision, c.division}, {R::kPretime, c.pretime}});
        const auto delayed = impulseResponse(0.5f + static_cast<float>(c.shift) / 44100.0f).first;
        for (int i = 0; i < c.shift; ++i)
            ASSERT_NEAR(delayed[static_cast<std::size_t>(i)], 0.0f, 1e-6f) << c.what << " at " << i;
        double err = 0.0;
        // The slack is left out, and so is the last rendered sample: the float product in
        // impulseResponse may truncate to one sample fewer for the longer render, and the shifted
        // index must stay within it.
        for (std::size_t i = 0; i + 1 < bypass.size() - 4; ++i)
            err = std::max(err, static_cast<double>(std::fabs(delayed[i + static_cast<std::size_t>(c.shift)] - bypass[i])));
        EXPECT_LT(err, 2e-3 * test::peak(bypass)) << c.what;
    }
}

TEST_F(ReverTest, SlowTempoSyncStaysInsideTheLine) {
    // 16/1 at 20 bpm asks for 192 s of a 32 s line.
    h->pool.lastPositiveTempo = 20.0f;
    set({{R::kSync, 1.0f}, {R::kDivision, item(20)}});
    auto [l, r] = impulseResponse(1.0f);
    EXPECT_TRUE(test::allFinite(l));
}

TEST_F(ReverTest, WidthZeroMakesBothSidesEqual) {
    set({{R::kWide, 0.0f}, {R::kMode, item(2)}});
    auto [l, r] = impulseResponse(0.5f);
    EXPECT_EQ(l, r);
    SetUp();
    set({{R::kWide, 1.0f}, {R::kMode, item(2)}});
    // The same impulse goes into both sides, so the difference arises in the reverb itself.
    auto [l1, r1] = impulseResponse(0.5f);
    EXPECT_NE(l1, r1);
}

TEST_F(ReverTest, ZeroWetAndMuteLeaveTheSignalUntouched) {
    for (auto values : {std::initializer_list<std::pair<int, float>>{{R::kWet, 0.0f}},
                        std::initializer_list<std::pair<int, float>>{{R::kWet, 0.8f}, {R::kMute, 1.0f}}}) {
        SetUp();
        set(values);
        const int n = 2000;
        auto l = test::sineWave(440, 44100, n), r = test::sineWave(550, 44100, n);
        const auto l0 = l, r0 = r;
        // make left wet at 1 and nothing is settled here, so the new values have to hold from the
        // first sample on.
        process(l, r, n);
        EXPECT_EQ(l, l0);
        EXPECT_EQ(r, r0);
    }
}

TEST_F(ReverTest, ZeroWetWithAMatrixRouteStillRuns) {
    set({{R::kWet, 0.0f}});
    h->routeConstantTo(143); // Rev_DryWet
    auto [l, r] = impulseResponse(0.3f);
    EXPECT_NEAR(l[0], 1.0f, 0.05f);
    // The window opens 50 ms after the dry impulse, so only reverb is measured. With wet at 0,
    // that reverb comes from the routed source.
    EXPECT_GT(windowRms(l, 44100, 0.05, 0.3), 1e-4);
}

TEST_F(ReverTest, SoundResetEmptiesTheTank) {
    const auto tailAfter = [&](bool reset) {
        SetUp();
        set({{R::kDecay, 1.0f}, {R::kMode, item(2)}});
        impulseResponse(0.5f);
        if (reset)
            rever->clearDelayLines();
        // Silence goes in, so the output is what the tank still held. The run without a reset
        // gives the level to compare with.
        std::vector<float> l(44100 + 4, 0.0f), r(44100 + 4, 0.0f);
        process(l, r, 44100);
        return test::rms(l);
    };
    EXPECT_LT(tailAfter(true), 0.02 * tailAfter(false));
}

TEST_F(ReverTest, RunsAtOtherSampleRates) {
    for (float rate : {32000.0f, 48000.0f, 96000.0f}) {
        make(rate);
        set({{R::kMode, item(0)}});
        // The length follows the harness rate, so this is one second at each rate.
        auto [l, r] = impulseResponse(1.0f);
        EXPECT_TRUE(test::allFinite(l)) << rate;
        EXPECT_GT(test::rms(l), 1e-4) << rate;
    }
    // Going down again: positions beyond the shorter lines wrap back in.
    rever->setSampleRate(44100.0f);
    h->pool.reset();
    rever->setSampleRate(44100.0f);
    rever->setBlockSize(h->blockSize);
    // The module is still the one from the loop's last turn at 96 kHz, so it enters this run with
    // positions from the longer lines. A steady 0.2 for one second then writes and reads the
    // shorter ones.
    std::vector<float> l(44104, 0.2f), r(44104, 0.2f);
    process(l, r, 44100);
    EXPECT_TRUE(test::allFinite(l));
}

} // namespace
} // namespace orvik
