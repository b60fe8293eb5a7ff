#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "core/params/ParameterRegistry.h"
#include "engine/APlugin.h"
#include "engine/matrix/ModuleMatrix.h"
#include "support/AudioMeasure.h"

namespace orvik {
namespace {

constexpr float kItem = 0.001001001f;
constexpr int kBlock = 128;
constexpr int kArpOn = 650;
constexpr int kArpLength = 651;
constexpr int kEnv1Release = 118;
constexpr int kSlot1 = 288; // source 1, source 2, amount 1, target 1, ...

// The engine activated as the core does it, with the default sound and a short
// amplitude release so that each note is heard on its own.
struct ArpEngineRig {
    std::unique_ptr<APlugin> engine = std::make_unique<APlugin>();
    std::vector<float> out;

    explicit ArpEngineRig(float rate) {
        std::array<ParameterInfo, kParameterCount> records;
        buildParameterRegistry(records.data());
        engine->setBlockSize(kBlock);
        engine->setSampleRate(rate);
        engine->setTempo(120.0f);
        for (int i = 0; i < kParameterCount; ++i)
            engine->setParameter(i, records[static_cast<size_t>(i)].value);
        engine->setParameter(kEnv1Release, 0.0f);
    }
    void activate() {
        engine->matrix().rebuild();
        engine->clearArpBuffer();
        engine->resetVoiceEventQueues();
        render(kBlock);
        out.clear();
    }
    void render(int samples) {
        std::vector<float> l(kBlock), r(kBlock);
        for (int done = 0; done < samples; done += kBlock) {
            float* o[2] = {l.data(), r.data()};
            engine->processBlock(o, kBlock);
            out.insert(out.end(), l.begin(), l.end());
        }
    }
    std::vector<float> window(double from, double to) const {
        return std::vector<float>(out.begin() + static_cast<long>(from), out.begin() + static_cast<long>(to));
    }
};

// A held chord is heard as its notes one after the other, each at its own pitch,
// one sixteenth apart at the host tempo.
TEST(ArpThroughEngine, AHeldChordIsHeardAsSuccessiveNotes) {
    for (float rate : {44100.0f, 48000.0f}) {
        ArpEngineRig rig(rate);
        rig.engine->setParameter(kArpOn, 1.0f);
        rig.engine->setParameter(kArpLength, 0.9f);
        rig.activate();
        rig.engine->clearArpBuffer();
        rig.engine->resetVoiceEventQueues();
        for (int key : {67, 60, 64})
            rig.engine->noteOn(0, key, 100);
        const double step = rate * 15.0 / 120.0;
        rig.render(static_cast<int>(step * 7));
        ASSERT_TRUE(test::allFinite(rig.out));
        const int expected[] = {60, 64, 67, 60, 64, 67};
        for (int k = 0; k < 6; ++k) {
            const std::vector<float> note = rig.window(k * step + 0.15 * step, k * step + 0.8 * step);
            ASSERT_GT(test::rms(note), 1e-3) << "step " << k << " is silent at " << rate;
            const double hz = test::estimatePitchHz(note, rate, 100.0, 2000.0);
            EXPECT_NEAR(test::centsBetween(hz, test::noteHz(expected[k])), 0.0, 10.0)
                << "step " << k << " at " << rate;
            // Between the notes the gate has closed: the end of each step is quieter.
            const std::vector<float> gap = rig.window(k * step + 0.95 * step, (k + 1) * step - 2.0);
            EXPECT_LT(test::rms(gap), 0.5 * test::rms(note)) << "step " << k;
        }
        EXPECT_EQ(rig.engine->arpStepPosition(), 7); // the eighth step has begun
        // Releasing the keys stops the notes at once: silence soon after.
        for (int key : {67, 60, 64})
            rig.engine->noteOff(0, key);
        rig.out.clear();
        rig.render(static_cast<int>(rate));
        EXPECT_LT(test::rms(rig.window(rate * 0.5, rate)), 1e-4);
    }
}

// Step sequencer 1 routed to oscillator 1's pitch: the pitch moves step by step.
TEST(StepperThroughEngine, ASequenceRoutedToPitchIsHeardStepByStep) {
    const float rate = 48000.0f;
    ArpEngineRig rig(rate);
    const int base = 442;
    for (int k = 0; k < 16; ++k) {
        const float level = k % 2 ? 1.0f : 0.0f; // alternate steps shift the pitch
        rig.engine->setParameter(base + k, level);      // start
        rig.engine->setParameter(base + 16 + k, level); // end
        rig.engine->setParameter(base + 48 + k, level); // crvY
    }
    rig.engine->setParameter(base + 82, 1 * kItem);   // "sync"
    rig.engine->setParameter(kSlot1, 23 * kItem);     // Stepper1 ...
    rig.engine->setParameter(kSlot1 + 3, 5 * kItem);  // ... to Osc1_Pitch
    rig.engine->setParameter(kSlot1 + 2, 0.75f);      // ... upwards
    rig.activate();
    rig.engine->noteOn(0, 57, 100);
    const double step = rate * 30.0 / 120.0; // 1/8
    rig.render(static_cast<int>(step * 4));
    ASSERT_TRUE(test::allFinite(rig.out));
    double hz[4];
    for (int k = 0; k < 4; ++k)
        hz[k] = test::estimatePitchHz(rig.window(k * step + 0.2 * step, k * step + 0.9 * step), rate, 50.0, 4000.0);
    EXPECT_NEAR(test::centsBetween(hz[0], test::noteHz(57)), 0.0, 10.0);
    EXPECT_NEAR(test::centsBetween(hz[2], test::noteHz(57)), 0.0, 10.0);
    EXPECT_GT(test::centsBetween(hz[1], hz[0]), 50.0);
    EXPECT_NEAR(test::centsBetween(hz[3], hz[1]), 0.0, 10.0);
    EXPECT_GT(rig.engine->stepper1Position(), 0);
}

} // namespace
} // namespace orvik
