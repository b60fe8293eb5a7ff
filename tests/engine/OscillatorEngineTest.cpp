#include "core/params/ParameterRegistry.h"
#include "engine/APlugin.h"
#include "engine/matrix/ModuleMatrix.h"
#include "support/AudioMeasure.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace orvik {
namespace {

// The engine activated as the core does it, loaded with the default preset.
struct DefaultPresetEngine {
    std::unique_ptr<APlugin> engine = std::make_unique<APlugin>();
    std::array<ParameterInfo, kParameterCount> records;

    explicit DefaultPresetEngine(float rate) {
        buildParameterRegistry(records.data());
        engine->setBlockSize(128);
        engine->setSampleRate(rate);
        engine->setTempo(120.0f);
        for (int i = 0; i < kParameterCount; ++i)
            engine->setParameter(i, records[static_cast<size_t>(i)].value);
        engine->matrix().rebuild();
        engine->clearArpBuffer();
        engine->resetVoiceEventQueues();
        render(128);
    }

    std::vector<float> render(int samples) {
        std::vector<float> left, l(128), r(128);
        for (int done = 0; done < samples; done += 128) {
            float* out[2] = {l.data(), r.data()};
            engine->processBlock(out, 128);
            left.insert(left.end(), l.begin(), l.end());
        }
        return left;
    }
};

// The default preset's oscillator sounds through the whole engine at the pitch
// of the key played.
TEST(OscillatorEngine, DefaultPresetPlaysTheKeyInTune) {
    for (float rate : {44100.0f, 48000.0f}) {
        for (int key : {45, 60, 69}) {
            DefaultPresetEngine e(rate);
            e.engine->noteOn(0, key, 100);
            const auto y = e.render(16384);
            const std::vector<float> tail(y.begin() + 4096, y.end());
            ASSERT_GT(test::rms(tail), 1e-3) << "key " << key << " is silent at " << rate;
            EXPECT_TRUE(test::allFinite(y));
            const double hz = test::estimatePitchHz(tail, rate, 50.0, 3000.0);
            EXPECT_NEAR(test::centsBetween(hz, test::noteHz(key)), 0.0, 5.0) << "key " << key << " at " << rate;
        }
    }
}

// Every mode of the first oscillator sounds through the whole engine; those
// whose defaults leave the note's pitch in front play it in tune.
TEST(OscillatorEngine, EveryModeSoundsThroughTheEngine) {
    constexpr int kOsc1Type = 25;
    struct Case {
        int mode;
        bool inTune;
    };
    const Case cases[] = {{2, true}, {3, false}, {4, true}, {5, true}, {6, true}};
    for (const Case& c : cases) {
        DefaultPresetEngine e(44100.0f);
        e.engine->setParameter(kOsc1Type, c.mode * 0.001001001f);
        e.engine->noteOn(0, 57, 100);
        const auto y = e.render(16384);
        const std::vector<float> tail(y.begin() + 4096, y.end());
        ASSERT_GT(test::rms(tail), 1e-3) << "mode " << c.mode;
        EXPECT_TRUE(test::allFinite(y)) << "mode " << c.mode;
        if (c.inTune) {
            const double hz = test::estimatePitchHz(tail, 44100.0, 50.0, 3000.0);
            EXPECT_NEAR(test::centsBetween(hz, test::noteHz(57)), 0.0, 5.0) << "mode " << c.mode;
        }
    }
}

} // namespace
} // namespace orvik
