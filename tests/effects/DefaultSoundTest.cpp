#include "core/PluginBase.h"
#include "engine/APlugin.h"

#include "support/AudioMeasure.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <span>
#include <vector>

namespace orvik {
namespace {

// The core with its default preset, activated as a host would (block size,
// rate, tempo, then processing on: the engine is created, loaded with all 725
// values and warmed up), and driven block by block as a host adapter does.
class DefaultSound : public ::testing::Test {
protected:
    static constexpr float kRate = 44100.0f;
    static constexpr int kBlock = 128;

    void SetUp() override {
        core = std::make_unique<PluginBase>();
        core->init();
        core->setBlockSize(kBlock);
        core->setSampleRate(kRate);
        core->setTempo(120.0f);
        ASSERT_TRUE(core->setActive(true));
        ASSERT_NE(core->getEngine(), nullptr);
        ASSERT_TRUE(core->getEngine()->isPrepared());
    }

    void TearDown() override { core.reset(); }

    void setParameter(int index, float value) { core->setParameter(index, value, false, false); }
    void noteOn(int key, int velocity) { core->getEngine()->noteOn(0, key, velocity); }
    void noteOff(int key) { core->getEngine()->noteOff(0, key); }

    // Renders `seconds` more into left and right.
    void render(double seconds) {
        const int n = static_cast<int>(seconds * kRate);
        std::vector<float> l(kBlock), r(kBlock);
        for (int done = 0; done < n; done += kBlock) {
            const int len = std::min(kBlock, n - done);
            float* out[2] = {l.data(), r.data()};
            core->drainUIMessages();
            core->getEngine()->processBlock(out, len);
            core->captureEngineDisplayState(false);
            left.insert(left.end(), l.begin(), l.begin() + len);
            right.insert(right.end(), r.begin(), r.begin() + len);
        }
    }

    std::span<const float> span(const std::vector<float>& s, double from, double to) const {
        const auto a = static_cast<std::size_t>(from * kRate);
        const auto b = std::min(s.size(), static_cast<std::size_t>(to * kRate));
        return {s.data() + a, b - a};
    }

    test::ScopedKnownFolders folders;
    std::unique_ptr<PluginBase> core;
    std::vector<float> left, right;
};

TEST_F(DefaultSound, NoteSoundsAtItsPitchAndFallsSilent) {
    for (int key : {57, 69}) {
        SCOPED_TRACE(key);
        left.clear();
        right.clear();
        render(0.1);
        noteOn(key, 100);
        render(1.0);
        noteOff(key);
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
    setParameter(278, 0.4f);             // del_wet
    setParameter(287, 0.6f);             // rev_wet
    setParameter(279, 2 * 0.001001001f); // rev_mode hall
    render(0.1);
    noteOn(64, 110);
    render(0.5);
    noteOff(64);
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
