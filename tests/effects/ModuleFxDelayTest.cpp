#include "effects/ModuleFxDelay.h"

#include "support/AudioMeasure.h"
#include "EffectTestSignals.h"
#include "FxHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace orvik {
namespace {

using D = ModuleFxDelay;

// Switch and list encodings as the registry stores them.
constexpr float kOn = 1.0f, kOff = 0.0f;
float division(int item) { return static_cast<float>(item) * 0.001001001f; }

class DelayTest : public ::testing::Test {
protected:
    explicit DelayTest(float rate = 44100.0f) : h(rate) {}

    void SetUp() override {
        h.pool.reset();
        delay = std::make_unique<ModuleFxDelay>();
        h.prepare(*delay, "fx_delay", {271, 272, 267, 268, 269, 270, 274, 273, 276, 275, 277, 278, 709});
        // A plain echo: free time, no modulation, no feedback, open colour,
        // sides kept, echoes only.
        set({{D::kPingPong, kOff}, {D::kSync, kOff}, {D::kTimeL, 0.0f}, {D::kTimeR, 0.0f}, {D::kFeedback, 0.0f},
             {D::kModulate, 0.0f}, {D::kWide, 1.0f}, {D::kColor, 0.5f}, {D::kWet, 1.0f}, {D::kMute, kOff}});
    }

    void set(std::initializer_list<std::pair<int, float>> values) {
        for (auto [local, v] : values)
            delay->setParameter(local, v);
    }

    // Lets the smoothers settle on silence.
    void settle(int samples = 44100) {
        std::vector<float> l(samples + 4, 0.0f), r(samples + 4, 0.0f);
        process(l, r, samples);
    }

    void process(std::vector<float>& l, std::vector<float>& r, int n) {
        h.run(l, r, n, [&](int len, float** b) { delay->process(len, b); });
    }

    test::FxHarness h;
    std::unique_ptr<ModuleFxDelay> delay;
};

TEST_F(DelayTest, FreeTimesFromAnImpulse) {
    struct Case {
        float timeL, timeR;
        int expectL, expectR;
    };
    // 0.01 s is added to the free time: 0..1 s becomes 0.01..1.01 s.
    const Case cases[] = {{0.0f, 0.0f, 441, 441}, {0.09f, 0.24f, 4410, 11025}, {0.99f, 0.49f, 44100, 22050}};
    for (const auto& c : cases) {
        SetUp();
        set({{D::kTimeL, c.timeL}, {D::kTimeR, c.timeR}});
        settle();
        const int n = 50000;
        auto l = test::impulse(n), r = test::impulse(n);
        process(l, r, n);
        EXPECT_NEAR(test::peakIndex(l, 1, n), c.expectL, 1) << c.timeL;
        EXPECT_NEAR(test::peakIndex(r, 1, n), c.expectR, 1) << c.timeR;
        EXPECT_EQ(l[0], 0.0f) << "wet at 1 leaves no dry signal";
    }
}

TEST_F(DelayTest, SyncedTimesFollowTheTempo) {
    struct Case {
        float tempo;
        int item;
        double seconds;
    };
    const Case cases[] = {
        {120.0f, 7, 0.25},   // 1/8
        {120.0f, 10, 0.5},   // 1/4
        {90.0f, 13, 4.0 / 3.0}, // 1/2
        {120.0f, 20, 10.0},  // 16/1 would be 32 s: held at the 10 s limit
        {5.0f, 20, 10.0},    // a slow tempo cannot reach past the line
    };
    for (const auto& c : cases) {
        SetUp();
        h.pool.lastPositiveTempo = c.tempo;
        set({{D::kSync, kOn}, {D::kDivisionL, division(c.item)}, {D::kDivisionR, division(7)}});
        settle(4096);
        const int expect = static_cast<int>(std::lround(c.seconds * 44100.0));
        const int n = expect + 2000;
        auto l = test::impulse(n), r = test::impulse(n);
        process(l, r, n);
        EXPECT_NEAR(test::peakIndex(l, 1, n), expect, 1) << c.item << " at " << c.tempo;
        EXPECT_TRUE(test::allFinite(l));
    }
}

TEST_F(DelayTest, TimeScalesWithTheSampleRate) {
    test::FxHarness h48(48000.0f);
    ModuleFxDelay d48;
    h48.prepare(d48, "fx_delay", {271, 272, 267, 268, 269, 270, 274, 273, 276, 275, 277, 278, 709});
    for (auto [local, v] : {std::pair{D::kPingPong, kOff}, {D::kSync, kOff}, {D::kTimeL, 0.0f}, {D::kTimeR, 0.09f},
                            {D::kFeedback, 0.0f}, {D::kModulate, 0.0f}, {D::kWide, 1.0f}, {D::kColor, 0.5f}})
        d48.setParameter(local, v);
    std::vector<float> l(48004, 0.0f), r(48004, 0.0f);
    h48.run(l, r, 48000, [&](int len, float** b) { d48.process(len, b); });
    const int n = 8000;
    auto il = test::impulse(n), ir = test::impulse(n);
    h48.run(il, ir, n, [&](int len, float** b) { d48.process(len, b); });
    EXPECT_NEAR(test::peakIndex(il, 1, n), 480, 1);
    EXPECT_NEAR(test::peakIndex(ir, 1, n), 4800, 1);
}

TEST_F(DelayTest, PingPongBouncesAMonoInputBetweenTheSides) {
    set({{D::kPingPong, kOn}, {D::kWide, 1.0f}, {D::kFeedback, 0.5f}, {D::kTimeL, 0.09f}, {D::kTimeR, 0.09f}});
    settle();
    const int n = 4 * 4410 + 100;
    auto l = test::impulse(n), r = test::impulse(n);
    process(l, r, n);
    const auto at = [](const std::vector<float>& s, int i) { return std::fabs(s[static_cast<std::size_t>(i)]); };
    // First echo left only (the sum of both inputs), then right, then left again.
    EXPECT_GT(at(l, 4410), 0.5f);
    EXPECT_LT(at(r, 4410), 1e-3f);
    EXPECT_GT(at(r, 8820), 0.25f);
    EXPECT_LT(at(l, 8820), 1e-3f);
    EXPECT_GT(at(l, 13230), 0.1f);
    EXPECT_LT(at(r, 13230), 1e-3f);
}

TEST_F(DelayTest, HalfWidthGivesBothSidesTheMean) {
    set({{D::kWide, 0.5f}, {D::kTimeL, 0.0f}, {D::kTimeR, 0.09f}});
    settle();
    const int n = 6000;
    auto l = test::impulse(n);
    std::vector<float> r(n + 4, 0.0f);
    process(l, r, n);
    EXPECT_EQ(l, r);
    EXPECT_NEAR(l[441], 0.5f, 0.05f); // half the left echo; the right line heard nothing
    EXPECT_NEAR(l[4410], 0.0f, 1e-3f);
}

TEST_F(DelayTest, WetLawCrossesOverAtPointSeven) {
    // Dry level at sample 0 and echo level at the echo, for wet values around the
    // crossover; the echo is compared with the echo at wet 1.
    struct Case {
        float wet, dry, echo;
    };
    const Case cases[] = {{0.5f, 1.0f, 0.715f}, {0.699f, 1.0f, 0.99957f}, {0.7f, 0.99999f, 1.0f}, {0.85f, 0.49999f, 1.0f},
                          {1.0f, 0.0f, 1.0f}};
    float fullEcho = 0.0f;
    for (const auto& c : cases) {
        SetUp();
        set({{D::kWet, c.wet}});
        settle();
        const int n = 1000;
        auto l = test::impulse(n), r = test::impulse(n);
        process(l, r, n);
        if (c.wet == 1.0f)
            fullEcho = l[441];
        EXPECT_NEAR(l[0], c.dry, 1e-4f) << c.wet;
        l[0] = 0.0f;
        const float echo = l[441];
        SetUp();
        settle();
        auto l1 = test::impulse(n), r1 = test::impulse(n);
        process(l1, r1, n);
        EXPECT_NEAR(echo / l1[441], c.echo, 1e-3f) << c.wet;
    }
    EXPECT_GT(fullEcho, 0.9f);
}

TEST_F(DelayTest, ZeroWetWithoutModulationLeavesTheSignalUntouched) {
    set({{D::kWet, 0.0f}, {D::kFeedback, 0.9f}});
    settle();
    const int n = 3000;
    auto l = test::sineWave(440, 44100, n), r = test::sineWave(660, 44100, n);
    const auto l0 = l, r0 = r;
    process(l, r, n);
    EXPECT_EQ(l, l0);
    EXPECT_EQ(r, r0);
}

TEST_F(DelayTest, ZeroWetWithAMatrixRouteStillRuns) {
    set({{D::kWet, 0.0f}});
    h.routeConstantTo(137); // Del_DryWet
    ASSERT_TRUE(h.matrix.isRouted(278));
    settle(4096);
    const int n = 1000;
    auto l = test::impulse(n), r = test::impulse(n);
    process(l, r, n);
    // Wet 0 plus half the full amount: wet 0.5, dry at full level, echo 0.715.
    EXPECT_NEAR(l[0], 1.0f, 1e-4f);
    EXPECT_GT(std::fabs(l[441]), 0.5f);
}

TEST_F(DelayTest, MuteFreezesTheLines) {
    set({{D::kTimeL, 0.09f}});
    settle();
    const int n = 2048;
    auto l = test::impulse(n), r = test::impulse(n);
    process(l, r, n); // the impulse is in the line, its echo 4410 samples away
    set({{D::kMute, kOn}});
    auto ml = test::sineWave(300, 44100, 44100), mr = ml;
    const auto m0 = ml;
    process(ml, mr, 44100);
    EXPECT_EQ(ml, m0) << "muted: the buffers pass unchanged";
    set({{D::kMute, kOff}});
    std::vector<float> al(6000 + 4, 0.0f), ar(6000 + 4, 0.0f);
    process(al, ar, 6000);
    // The old echo sounds where it would have, counted without the muted time.
    EXPECT_NEAR(test::peakIndex(al, 0, 6000), 4410 - n, 1);
    EXPECT_GT(test::peak(al), 0.5f);
}

TEST_F(DelayTest, ColourShapesTheEchoes) {
    // Open in the middle; the two ends band-limit the echoes.
    const auto echoDb = [&](float color, double hz) {
        SetUp();
        set({{D::kColor, color}, {D::kWet, 1.0f}});
        settle(8192);
        const int n = 32768;
        auto l = test::sineWave(hz, 44100, n), r = l;
        process(l, r, n);
        return test::magnitudeDbAt(std::span<const float>(l.data() + n / 2, n / 2), 44100, hz);
    };
    EXPECT_NEAR(echoDb(0.5f, 1000), 0.0, 0.5);
    EXPECT_NEAR(echoDb(0.5f, 100), 0.0, 0.5);
    EXPECT_LT(echoDb(1.0f, 200), -12.0);   // the high-pass sits near 2.5 kHz
    EXPECT_LT(echoDb(0.0f, 3000), -20.0);  // the low-pass sits near 160 Hz
}

TEST_F(DelayTest, FullFeedbackStaysFiniteAndTailsFlushToZero) {
    set({{D::kFeedback, 1.0f}, {D::kModulate, 1.0f}, {D::kRate, 1.0f}, {D::kColor, 0.8f}, {D::kPingPong, kOn},
         {D::kWide, 0.7f}});
    const int n = 44100 * 3;
    auto l = test::sineWave(220, 44100, n), r = test::sineWave(330, 44100, n);
    process(l, r, n);
    EXPECT_TRUE(test::allFinite(l));
    EXPECT_TRUE(test::allFinite(r));
    // Decaying tail with a little feedback: no denormal numbers on the way down.
    set({{D::kFeedback, 0.3f}});
    std::vector<float> tl(44100 * 4 + 4, 0.0f), tr(44100 * 4 + 4, 0.0f);
    process(tl, tr, 44100 * 4);
    EXPECT_EQ(test::countDenormals(tl), 0u);
    EXPECT_EQ(test::countDenormals(tr), 0u);
    EXPECT_LT(test::peak(std::span<const float>(tl.data() + 44100 * 3, 44100)), 1e-3f);
}

TEST_F(DelayTest, ShorterLinesAfterARateChangeKeepWorking) {
    // Write positions from 96 kHz lines must wrap into the 44.1 kHz lines.
    test::FxHarness h96(96000.0f);
    ModuleFxDelay d;
    h96.prepare(d, "fx_delay", {271, 272, 267, 268, 269, 270, 274, 273, 276, 275, 277, 278, 709});
    d.setParameter(D::kFeedback, 0.5f);
    const int n = 96000 * 11;
    std::vector<float> l(n + 4, 0.1f), r(n + 4, 0.1f);
    h96.run(l, r, n, [&](int len, float** b) { d.process(len, b); });
    h96.context.sampleRate = 44100.0f;
    h96.context.invSampleRate = 1.0f / 44100.0f;
    h96.pool.reset();
    d.setSampleRate(44100.0f);
    d.setBlockSize(h96.blockSize);
    std::vector<float> l2(44104, 0.1f), r2(44104, 0.1f);
    h96.run(l2, r2, 44100, [&](int len, float** b) { d.process(len, b); });
    EXPECT_TRUE(test::allFinite(l2));
}

} // namespace
} // namespace orvik
