#include "core/params/ParameterInfo.h"
#include "core/params/ParameterRegistry.h"
#include "engine/APlugin.h"
#include "engine/matrix/ModuleMatrix.h"

#include "support/AudioMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <vector>

namespace orvik {
namespace {

// The engine as the core activates it with the default preset: block size,
// rate and tempo, all 725 default values, a matrix rebuild, the arpeggiator
// buffer and the voice queues cleared, one warm-up block.
class DefaultSound : public ::testing::Test {
protected:
    static constexpr float kRate = 44100.0f;
    static constexpr int kBlock = 128;

    void SetUp() override {
        std::vector<ParameterInfo> records(kParameterCount);
        buildParameterRegistry(records.data());
        engine.setBlockSize(kBlock);
        engine.setSampleRate(kRate);
        engine.setTempo(120.0f);
        for (int i = 0; i < kParameterCount; ++i)
            engine.setParameter(i, records[static_cast<std::size_t>(i)].value);
        engine.matrix().rebuild();
        engine.clearArpBuffer();
        engine.resetVoiceEventQueues();
        ASSERT_TRUE(engine.isPrepared());
        std::vector<float> l(kBlock), r(kBlock);
        float* out[2] = {l.data(), r.data()};
        engine.processBlock(out, kBlock);
    }

    // Renders `seconds` more into left and right.
    void render(double seconds) {
        const int n = static_cast<int>(seconds * kRate);
        std::vector<float> l(kBlock), r(kBlock);
        for (int done = 0; done < n; done += kBlock) {
            const int len = std::min(kBlock, n - done);
            float* out[2] = {l.data(), r.data()};
            engine.processBlock(out, len);
            left.insert(left.end(), l.begin(), l.begin() + len);
            right.insert(right.end(), r.begin(), r.begin() + len);
        }
    }

    std::span<const float> span(const std::vector<float>& s, double from, double to) const {
        const auto a = static_cast<std::size_t>(from * kRate);
        const auto b = std::min(s.size(), static_cast<std::size_t>(to * kRate));
        return {s.data() + a, b - a};
    }

    APlugin engine;
    std::vector<float> left, right;
};

TEST_F(DefaultSound, NoteSoundsAtItsPitchAndFallsSilent) {
    for (int key : {57, 69}) {
        SCOPED_TRACE(key);
        left.clear();
        right.clear();
        render(0.1);
        engine.noteOn(0, key, 100);
        render(1.0);
        engine.noteOff(0, key);
        render(4.0);

        // Before the note: silence.
        EXPECT_EQ(test::peak(span(left, 0.0, 0.1)), 0.0f);
        // Held: clearly audible, at the note's pitch, on both sides.
        const auto held = span(left, 0.4, 1.0);
        EXPECT_GT(test::rms(held), 0.01);
        EXPECT_GT(test::rms(span(right, 0.4, 1.0)), 0.01);
        const double hz = test::estimatePitchHz(held, kRate);
        EXPECT_NEAR(test::centsBetween(hz, test::noteHz(key)), 0.0, 10.0) << hz << " Hz";
        // The whole render is clean.
        EXPECT_TRUE(test::allFinite(left));
        EXPECT_TRUE(test::allFinite(right));
        EXPECT_EQ(test::countDenormals(left), 0u);
        EXPECT_EQ(test::countDenormals(right), 0u);
        // After the release and the effect tail: silence.
        EXPECT_EQ(test::peak(span(left, 4.0, 5.1)), 0.0f);
        EXPECT_EQ(test::peak(span(right, 4.0, 5.1)), 0.0f);
    }
}

TEST_F(DefaultSound, DelayAndReverbTailsRingOutAndStop) {
    // The default sound with the delay and the reverb brought in: the note's
    // echoes and reverb outlast the release, stay clean and finally stop.
    engine.setParameter(278, 0.4f);            // del_wet
    engine.setParameter(287, 0.6f);            // rev_wet
    engine.setParameter(279, 2 * 0.001001001f); // rev_mode hall
    render(0.1);
    engine.noteOn(0, 64, 110);
    render(0.5);
    engine.noteOff(0, 64);
    render(17.0);

    EXPECT_TRUE(test::allFinite(left));
    EXPECT_TRUE(test::allFinite(right));
    EXPECT_EQ(test::countDenormals(left), 0u);
    EXPECT_EQ(test::countDenormals(right), 0u);
    const double held = test::rms(span(left, 0.2, 0.6));
    EXPECT_GT(held, 0.01);
    // Well after the 70 ms release, echoes and reverb still sound.
    EXPECT_GT(test::rms(span(left, 1.0, 1.5)), 0.02 * held);
    EXPECT_GT(test::rms(span(right, 1.0, 1.5)), 0.02 * held);
    // The echoes keep the note's pitch.
    const double hz = test::estimatePitchHz(span(left, 0.85, 1.1), kRate);
    EXPECT_NEAR(test::centsBetween(hz, test::noteHz(64)), 0.0, 15.0) << hz << " Hz";
    // Then the tail dies away (the default feedback repeats the echoes for
    // seconds), the chain stops a bar after it fell quiet, and silence is exact.
    EXPECT_LT(test::peak(span(left, 8.0, 9.0)), 0.02f * test::peak(span(left, 0.2, 0.6)));
    EXPECT_EQ(test::peak(span(left, 16.0, 17.6)), 0.0f);
    EXPECT_EQ(test::peak(span(right, 16.0, 17.6)), 0.0f);
}

} // namespace
} // namespace orvik
