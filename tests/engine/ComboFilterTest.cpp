#include "engine/filters/ComboFilter.h"
#include "engine/filters/FilterTables.h"
#include "engine/filters/ModuleFilter.h"

#include "FilterModelRig.h"
#include "support/AudioMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

namespace orvik {
namespace {

using C = ComboFilter;
using test::measuredGainDb;
using test::ModelRig;

// The comb delay in samples: the cutoff table read backwards, an eighth of a
// second at its top, so the comb's pitch does not depend on the sample rate.
double expectedDelay(float cutoff, int rate, float offset = 0.0f)
{
    const float* t = razerozCutoffTable();
    const double pos = (1.0 - cutoff + offset) * 119.0;
    const int i = std::min(static_cast<int>(pos), 119);
    const double next = i < 119 ? t[i + 1] : t[0]; // past the top the table leans towards its first point
    return (t[i] + (next - t[i]) * (pos - i)) * rate / 8.0;
}

struct ImpulseResponse {
    std::vector<float> left, right;
};

ImpulseResponse impulseResponse(float cutoff, float r, int mode, int rate, std::size_t length)
{
    auto f = std::make_unique<C>();
    ModelRig rig;
    rig.sampleRate = rate;
    rig.channelsMatch = false;
    std::vector<float> impulse(length, 0.0f);
    impulse[0] = 1.0f;
    ImpulseResponse ir;
    ir.left = rig.run(*f, impulse, cutoff, r, mode);
    ir.right = rig.right;
    return ir;
}

// Where the delayed copy sits: the centre of mass of the response after the
// direct sound (linear interpolation splits a fractional delay over two samples).
double centroid(const std::vector<float>& h)
{
    double sum = 0, moment = 0;
    for (std::size_t n = 1; n < h.size(); ++n) {
        sum += h[n];
        moment += h[n] * static_cast<double>(n);
    }
    return moment / sum;
}

// Without resonance there is no feedback: 0.38 of the input now plus 0.62 of it
// one comb delay later, at 10.3 kHz for the top cutoff down to 10.8 Hz at the bottom.
TEST(ComboFilter, WithoutResonanceMixesTheInputWithOneDelayedCopy)
{
    for (int rate : {32000, 44100, 96000}) {
        for (float cutoff : {1.0f, 0.7f, 0.3f, 0.0f}) {
            const double d = expectedDelay(cutoff, rate);
            const ImpulseResponse ir = impulseResponse(cutoff, 0.0f, C::MonoPlus, rate, static_cast<std::size_t>(d) + 8);
            EXPECT_FLOAT_EQ(ir.left[0], 0.38f);
            double later = 0;
            for (std::size_t n = 1; n < ir.left.size(); ++n) {
                later += ir.left[n];
            }
            EXPECT_NEAR(later, 0.62, 1e-5) << rate << " " << cutoff;
            EXPECT_NEAR(centroid(ir.left), d, 0.01) << rate << " " << cutoff;
        }
    }
    EXPECT_NEAR(44100.0 / expectedDelay(1.0f, 44100), 10296.0, 1.0);
    EXPECT_NEAR(44100.0 / expectedDelay(0.0f, 44100), 10.84, 0.01);
}

// With feedback the response is a comb: y = 0.38 x + 0.62 v with v the line
// read one delay back, the line fed fb·v + x. The fractional read is linear
// interpolation between the two neighbouring samples.
double combFormulaDb(double hz, float cutoff, float r, double sign, int rate)
{
    const double d = expectedDelay(cutoff, rate);
    const double whole = std::floor(d), frac = d - whole;
    const std::complex<double> zInv = std::polar(1.0, -2.0 * std::numbers::pi * hz / rate);
    const std::complex<double> delay = std::pow(zInv, whole) * ((1.0 - frac) + frac * zInv);
    const double fb = (1.0 - (1.0 - r) * (1.0 - r)) * 0.99 * sign;
    return 20.0 * std::log10(std::abs(0.38 + 0.62 * delay / (1.0 - fb * delay)));
}

TEST(ComboFilter, FeedbackMakesPeaksAtMultiplesOfTheCombFrequency)
{
    const float cutoff = 0.6f, r = 0.7f;
    for (int rate : {44100, 96000}) {
        const double f0 = rate / expectedDelay(cutoff, rate);
        EXPECT_NEAR(f0, 44100.0 / expectedDelay(cutoff, 44100), 1e-6); // the same pitch at any rate
        for (int k = 1; k <= 3; ++k) {
            // Positive feedback: peaks at k·f0, dips half-way; negative: the other way round.
            const double peak = measuredGainDb<C>(k * f0, cutoff, r, C::MonoPlus, rate);
            const double dip = measuredGainDb<C>((k + 0.5) * f0, cutoff, r, C::MonoPlus, rate);
            EXPECT_NEAR(peak, combFormulaDb(k * f0, cutoff, r, 1.0, rate), 0.3) << rate << " k " << k;
            EXPECT_NEAR(dip, combFormulaDb((k + 0.5) * f0, cutoff, r, 1.0, rate), 0.3) << rate << " k " << k;
            EXPECT_GT(peak, dip + 15.0);
            const double oddPeak = measuredGainDb<C>((k - 0.5) * f0, cutoff, r, C::MonoMinus, rate);
            const double evenDip = measuredGainDb<C>(k * f0, cutoff, r, C::MonoMinus, rate);
            EXPECT_NEAR(oddPeak, combFormulaDb((k - 0.5) * f0, cutoff, r, -1.0, rate), 0.3) << rate << " k " << k;
            EXPECT_GT(oddPeak, evenDip + 15.0);
        }
    }
}

// The stereo modes move the right channel's table position up by 0.005; near
// the bottom of the cutoff that position passes the table's top and the right
// delay shortens sharply.
TEST(ComboFilter, StereoModesDetuneTheRightChannel)
{
    const int rate = 44100;
    for (float cutoff : {0.5f, 0.0f}) {
        const ImpulseResponse mono = impulseResponse(cutoff, 0.0f, C::MonoPlus, rate, 4200);
        EXPECT_EQ(mono.left, mono.right);
        const ImpulseResponse stereo = impulseResponse(cutoff, 0.0f, C::StereoPlus, rate, 4200);
        EXPECT_NEAR(centroid(stereo.left), expectedDelay(cutoff, rate), 0.01);
        EXPECT_NEAR(centroid(stereo.right), expectedDelay(cutoff, rate, 0.005f), 0.01);
    }
    EXPECT_NEAR(expectedDelay(0.0f, rate, 0.005f) / (rate / 8.0), 0.30, 0.005);
    // The minus mode shares the offset and inverts the feedback.
    const ImpulseResponse minus = impulseResponse(0.5f, 0.0f, C::StereoMinus, rate, 2000);
    EXPECT_NEAR(centroid(minus.right), expectedDelay(0.5f, rate, 0.005f), 0.01);
    EXPECT_EQ(impulseResponse(0.5f, 0.5f, C::StereoMinus, rate, 2000).left,
              impulseResponse(0.5f, 0.5f, C::MonoMinus, rate, 2000).left);
}

// A retrigger empties the comb only below resonance 0.2; above it a ringing
// comb carries on into the new note (whether or not the voice was silent).
TEST(ComboFilter, RetriggerClearsTheLinesOnlyAtLowResonance)
{
    const float cutoff = 0.0f; // a delay of 4068 samples
    std::vector<float> impulse(5000, 0.0f);
    impulse[0] = 1.0f;
    for (float r : {0.1f, 0.19f, 0.2f, 0.5f}) {
        for (bool fromSilence : {false, true}) {
            auto f = std::make_unique<C>();
            ModelRig rig;
            const std::vector<float> out = rig.run(*f, impulse, cutoff, r, C::MonoPlus, fromSilence, 100);
            const float echo = test::peak(std::span<const float>(out).subspan(4000, 200));
            if (r < 0.2f) {
                EXPECT_EQ(echo, 0.0f) << r;
            } else {
                EXPECT_GT(echo, 0.3f) << r;
            }
        }
    }
}

// The engine's sound reset silences every comb line of every voice; the
// write positions carry on.
TEST(ComboFilter, SoundResetSilencesTheLines)
{
    ModuleFilter module;
    module.initVoices();
    VoiceFilter& voice = *module.filterVoice(5);
    for (C& slot : voice.combo) {
        for (C::Channel& ch : slot.channels) {
            std::fill(std::begin(ch.line), std::end(ch.line), 0.25f);
            ch.written = true;
            ch.writePos = 77;
        }
    }
    module.clearState();
    for (const C& slot : voice.combo) {
        for (const C::Channel& ch : slot.channels) {
            EXPECT_EQ(test::peak(ch.line), 0.0f);
            EXPECT_EQ(ch.writePos, 77);
        }
    }
}

// Above about 416 kHz the lowest comb would need more than the line holds:
// the delay stops at the line's length instead of reading outside it.
TEST(ComboFilter, DelayIsClampedToTheLine)
{
    const int rate = 480000;
    ASSERT_GT(expectedDelay(0.0f, rate), C::kLineLength);
    const ImpulseResponse ir = impulseResponse(0.0f, 0.0f, C::MonoPlus, rate, C::kLineLength + 8);
    EXPECT_NEAR(centroid(ir.left), C::kLineLength - 1, 1e-6);
}

// Full feedback of either sign stays finite at every rate, silence stays
// silent, and a ringing comb dies away to exact zeros, not denormal numbers.
TEST(ComboFilter, ExtremesStayFiniteAndDecayToExactSilence)
{
    const test::DenormalsAllowed denormals;
    const std::vector<float> noisy = test::burstThenSilence(2048, 49152, 2.0f);
    const std::vector<float> silence(1024, 0.0f);
    for (int rate : {32000, 44100, 48000, 96000, 192000}) {
        for (float cutoff : {0.0f, 1.0f}) {
            for (int mode = 0; mode < 4; ++mode) {
                auto f = std::make_unique<C>();
                ModelRig rig;
                rig.sampleRate = rate;
                rig.channelsMatch = false;
                EXPECT_EQ(test::peak(rig.run(*f, silence, cutoff, 1.0f, mode)), 0.0f);
                const std::vector<float> out = rig.run(*f, noisy, cutoff, 1.0f, mode);
                const std::string where = std::to_string(rate) + " Hz, cutoff " + std::to_string(cutoff) + ", mode "
                    + std::to_string(mode);
                ASSERT_TRUE(test::allFinite(out)) << where;
                EXPECT_EQ(test::countDenormals(out), 0u) << where;
                EXPECT_EQ(test::countDenormals(rig.right), 0u) << where;
                if (cutoff == 1.0f && rate <= 96000) { // the shortest comb rings out soonest
                    EXPECT_EQ(test::peak(std::span<const float>(out).last(1024)), 0.0f) << where;
                }
            }
        }
    }
}

} // namespace
} // namespace orvik
