/*
 * Runs sines and impulses through the filter and judges it by measured level, by exact comparison
 * of samples or by its coefficients. Sections are designed from rate, type, frequency, Q, gain and
 * a bandwidth flag, either directly through design or on the way through process and
 * processControls. Processing works in place on two channels and keeps history between calls, so
 * independent measurements start with a fresh filter. Stability tests put a sine on the left and
 * an impulse on the right, whose tail must fade.
 */
#include "effects/Biquad.h"

#include "support/AudioMeasure.h"
#include "EffectTestSignals.h"

#include <gtest/gtest.h>

#include <span>

namespace orvik {
namespace {

constexpr double kRate = 44100.0;

// Gain in dB that a section applies to a sine at hz, measured after warm-up.
double responseDb(Biquad& b, int type, float hz0, float q, float gainDb, int bw, double hz) {
    // The first 16384 samples let the filter settle and are ignored; the second half is measured.
    // No input level is subtracted, so a sine at its default level has to read 0 dB when it passes
    // unchanged.
    const int n = 32768;
    auto left = test::sineWave(hz, kRate, n);
    auto right = left;
    b.process(n, static_cast<float>(kRate), type, hz0, q, gainDb, bw, left.data(), right.data());
    const std::span<const float> tail(left.data() + n / 2, static_cast<std::size_t>(n / 2));
    return test::magnitudeDbAt(tail, kRate, hz);
}

struct ResponseCase {
    const char* what;
    int type;
    float hz0, q, gainDb;
    // With 0 the q field is a Q factor; with 1 it is a bandwidth in octaves.
    int bandwidthFlag;
    double probeHz, expectDb, tolDb;
};

TEST(Biquad, ResponsesAtChosenFrequencies) {
    const ResponseCase cases[] = {
        {"low-pass passes the bass", Biquad::LowPass, 1000, 0.7071f, 0, 0, 100, 0.0, 0.1},
        {"low-pass -3 dB at its corner", Biquad::LowPass, 1000, 0.7071f, 0, 0, 1000, -3.01, 0.1},
        {"low-pass two octaves up", Biquad::LowPass, 1000, 0.7071f, 0, 0, 4000, -24.0, 1.0},
        {"high-pass -3 dB at its corner", Biquad::HighPass, 1000, 0.7071f, 0, 0, 1000, -3.01, 0.1},
        {"high-pass cuts the bass", Biquad::HighPass, 1000, 0.7071f, 0, 0, 100, -40.0, 1.0},
        {"resonant low-pass peaks by Q", Biquad::LowPass, 2000, 4.0f, 0, 0, 2000, 12.04, 0.2},
        {"band-pass skirt peaks at Q", Biquad::BandPassSkirt, 1000, 2.0f, 0, 0, 1000, 6.02, 0.1},
        {"band-pass peak at 0 dB", Biquad::BandPassPeak, 1000, 2.0f, 0, 0, 1000, 0.0, 0.1},
        {"band-pass peak rejects far away", Biquad::BandPassPeak, 1000, 2.0f, 0, 0, 100, -25.0, 2.0},
        {"notch removes its frequency", Biquad::Notch, 1000, 2.0f, 0, 0, 1000, -60.0, 60.0},
        {"all-pass keeps the level", Biquad::AllPass, 1000, 0.7f, 0, 0, 3000, 0.0, 0.1},
        {"peak +12 dB at centre", Biquad::Peaking, 1000, 1.0f, 12, 0, 1000, 12.0, 0.1},
        {"peak -9 dB at centre", Biquad::Peaking, 3000, 2.0f, -9, 0, 3000, -9.0, 0.1},
        {"peak in octaves: half gain at the band edge", Biquad::Peaking, 1000, 1.0f, 12, 1, 707.1, 6.0, 0.3},
        {"peak in octaves: half gain at the upper edge", Biquad::Peaking, 1000, 1.0f, 12, 1, 1414.2, 6.0, 0.3},
        {"low shelf lifts the bass", Biquad::LowShelf, 500, 0.7071f, 10, 0, 30, 10.0, 0.2},
        {"low shelf half gain at its corner", Biquad::LowShelf, 500, 0.7071f, 10, 0, 500, 5.0, 0.2},
        {"low shelf leaves the treble", Biquad::LowShelf, 500, 0.7071f, 10, 0, 10000, 0.0, 0.2},
        {"high shelf cuts the treble", Biquad::HighShelf, 2000, 0.7071f, -15, 0, 15000, -15.0, 0.5},
        {"high shelf leaves the bass", Biquad::HighShelf, 2000, 0.7071f, -15, 0, 50, 0.0, 0.2},
    };
    for (const auto& c : cases) {
        // A new filter for each row, so no history from the previous case leaks into the
        // measurement.
        Biquad b;
        EXPECT_NEAR(responseDb(b, c.type, c.hz0, c.q, c.gainDb, c.bandwidthFlag, c.probeHz), c.expectDb, c.tolDb)
            << c.what;
    }
}

// An ideal notch has no finite level in dB to compare with, so the depth is checked as an upper
// bound.
TEST(Biquad, NotchIsDeep) {
    Biquad b;
    EXPECT_LT(responseDb(b, Biquad::Notch, 1000, 2.0f, 0, 0, 1000), -40.0);
}

TEST(Biquad, SameKeyKeepsCoefficientsAndHistory) {
    // Redesigning with the same key every block must equal one long run.
    Biquad once, perBlock;
    auto a = test::sineWave(300, kRate, 1024);
    auto aR = a;
    auto b = a;
    auto bR = a;
    // One call over 1024 samples is set against 16 calls of 64. The comparison is exact, so
    // resetting the history or altering a coefficient at a block border would show at once.
    once.process(1024, 44100.0f, Biquad::LowPass, 800.0f, 2.0f, 0.0f, 0, a.data(), aR.data());
    for (int off = 0; off < 1024; off += 64)
        perBlock.process(64, 44100.0f, Biquad::LowPass, 800.0f, 2.0f, 0.0f, 0, b.data() + off, bR.data() + off);
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ(a[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(i)]) << i;
}

TEST(Biquad, BandwidthFlagAloneRedesigns) {
    Biquad b;
    b.design(44100.0f, Biquad::Peaking, 1000.0f, 1.0f, 6.0f, 0);
    const float qForm = b.b0();
    // Everything but the flag is the same as in the first design. If the flag were left out of the
    // comparison that decides on a redesign, b0 would keep its old value.
    b.design(44100.0f, Biquad::Peaking, 1000.0f, 1.0f, 6.0f, 1);
    EXPECT_NE(qForm, b.b0());
}

TEST(Biquad, UnknownTypeKeepsCoefficients) {
    for (int type : {9, 42, -1}) {
        Biquad b;
        b.design(44100.0f, Biquad::HighPass, 1200.0f, 0.7f, 0.0f, 0);
        const float before[5] = {b.b0(), b.b1(), b.b2(), b.a1(), b.a2()};
        // Frequency, Q and gain change along with the type, so the coefficients can stay equal
        // only if the whole design step is skipped. The types tried include a negative one.
        b.design(44100.0f, type, 5000.0f, 3.0f, 6.0f, 0);
        const float after[5] = {b.b0(), b.b1(), b.b2(), b.a1(), b.a2()};
        for (int i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ(before[i], after[i]) << "type " << type << " coefficient " << i;
    }
}

TEST(Biquad, CornersAboveNyquistStayStable) {
    // At 32 kHz the tone sections' 18.8 kHz low-pass and the equalizer's top
    // shelf lie beyond Nyquist.
    for (int type : {Biquad::LowPass, Biquad::HighPass, Biquad::Peaking, Biquad::HighShelf, Biquad::LowShelf}) {
        Biquad b;
        const int n = 32000;
        auto left = test::sineWave(1000, 32000, n, 0.5f);
        auto right = test::impulse(n);
        // Nyquist is 16000 Hz at this rate, so the 19912 Hz corner lies above it for each type in
        // the list.
        b.process(n, 32000.0f, type, 19912.0f, 0.23f, 6.0f, 0, left.data(), right.data());
        EXPECT_TRUE(test::allFinite(left)) << type;
        EXPECT_LT(test::peak(left), 2.0f) << type;
        // A pole outside the unit circle would make the impulse response grow, so the second half
        // must stay close to silence.
        EXPECT_LT(test::peak(std::span<const float>(right.data() + n / 2, n / 2)), 1e-3f) << type;
    }
}

// The "warm" tone sections (a 5 Hz high-pass, then a 68 Hz shelf of +7.75 dB) put
// their poles very close to z = 1 at high rates, where single precision can no
// longer hold them inside the unit circle: the output ran away within 0.2 s at
// 384 kHz. They must sound the same at every rate.
TEST(Biquad, VeryLowCornersHoldAtEveryRate) {
    auto warm = [](double rate, double hz) {
        // The sample count follows the rate, so each run covers the same time and slow growth has
        // as long to show at 8 kHz as at 384 kHz.
        const int n = static_cast<int>(rate); // one second
        auto left = test::sineWave(hz, rate, n, 0.5f);
        auto right = test::impulse(n);
        Biquad highPass, shelf;
        const auto r = static_cast<float>(rate);
        highPass.process(n, r, Biquad::HighPass, 5.0f, 0.230229f, 0.0f, 0, left.data(), right.data());
        shelf.process(n, r, Biquad::LowShelf, 68.1522f, 0.235622f, 7.75416f, 0, left.data(), right.data());
        EXPECT_TRUE(test::allFinite(left)) << rate;
        EXPECT_LT(test::peak(left), 1.5f) << rate;
        // The impulse has died away: nothing climbs.
        EXPECT_LT(test::peak(std::span<const float>(right.data() + n / 2, n / 2)), 1e-3f) << rate;
        // Measures the second half only, after the filters have settled. The sine's level of 0.5
        // is not taken out, which does no harm because the results are only compared with one
        // another.
        return test::magnitudeDbAt(std::span<const float>(left.data() + n / 2, n / 2), rate, hz);
    };
    // 40 Hz lies below the shelf's corner and is lifted, while 1000 Hz lies far above it, so both
    // sides of the shelf are compared with the 48 kHz result.
    for (double hz : {40.0, 1000.0}) {
        const double at48 = warm(48000.0, hz);
        for (double rate : {8000.0, 44100.0, 96000.0, 192000.0, 384000.0})
            EXPECT_NEAR(warm(rate, hz), at48, 0.1) << hz << " Hz at " << rate << " Hz";
    }
}

TEST(Biquad, ChannelsKeepTheirOwnHistory) {
    Biquad b;
    auto left = test::impulse(256);
    std::vector<float> right(260, 0.0f);
    b.process(256, 44100.0f, Biquad::LowPass, 2000.0f, 0.7f, 0.0f, 0, left.data(), right.data());
    // Exact zero is required: silence in gives silence out unless the left channel's history
    // reaches the right one. The check on the left channel then shows that the filter did run.
    for (float r : right)
        ASSERT_EQ(r, 0.0f);
    EXPECT_GT(test::peak(left), 0.0f);
}

TEST(Biquad, EqualizerControlsAtCentreGainPassUnchanged) {
    Biquad low, mid, high;
    const int n = 2048;
    auto left = test::sineWave(440, kRate, n, 0.5f);
    const auto original = left;
    auto right = left;
    // Controls are given per sample. A gain control of 0.5 means 0 dB, so three sections in a row
    // must return the input within 1e-5.
    std::vector<float> freq(n, 0.25f), q(n, 0.0f), gain(n, 0.5f);
    low.processControls(n, 44100.0f, Biquad::LowShelf, freq.data(), q.data(), gain.data(), 0, left.data(), right.data());
    mid.processControls(n, 44100.0f, Biquad::Peaking, freq.data(), q.data(), gain.data(), 0, left.data(), right.data());
    high.processControls(n, 44100.0f, Biquad::HighShelf, freq.data(), q.data(), gain.data(), 0, left.data(), right.data());
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR(left[static_cast<std::size_t>(i)], original[static_cast<std::size_t>(i)], 1e-5f);
}

TEST(Biquad, EqualizerGainControlSpansTwentyDb) {
    // Low shelf at the lowest frequency control: a 30 Hz tone sits in the shelf.
    for (const auto& [control, expect] : {std::pair{1.0f, 20.0}, std::pair{0.0f, -20.0}}) {
        Biquad b;
        // At 25 Hz the measured half, 32768 samples, holds about 18 cycles.
        const int n = 65536;
        auto left = test::sineWave(25, kRate, n, 0.01f);
        auto right = left;
        std::vector<float> freq(n, 0.6f), q(n, 0.73f), gain(n, control);
        b.processControls(n, 44100.0f, Biquad::LowShelf, freq.data(), q.data(), gain.data(), 0, left.data(),
                          right.data());
        const std::span<const float> tail(left.data() + n / 2, static_cast<std::size_t>(n / 2));
        // Takes out the input level, 20 * log10(0.01) = -40 dB: an output of -20 dB then counts as
        // +20 dB of gain.
        EXPECT_NEAR(test::magnitudeDbAt(tail, kRate, 25) - 20.0 * std::log10(0.01), expect, 0.5) << control;
    }
}

} // namespace
} // namespace orvik
