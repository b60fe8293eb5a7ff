// The whole engine with its real modules, activated as the core does it: what a
// listener hears from a played note.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/params/ParameterRegistry.h"
#include "engine/APlugin.h"
#include "engine/matrix/ModuleMatrix.h"
#include "support/AudioMeasure.h"
#include "support/ResidentPages.h"

namespace orvik {
namespace {

// Block size, rate, tempo, the default value of every parameter, the matrix, the
// queues and one warm-up block.
std::unique_ptr<APlugin> activatedEngine(float rate, int blockSize = 128) {
    static const std::vector<float> defaults = [] {
        std::vector<ParameterInfo> records(kParameterCount);
        buildParameterRegistry(records.data());
        std::vector<float> values;
        for (const ParameterInfo& r : records)
            values.push_back(r.value);
        return values;
    }();
    auto engine = std::make_unique<APlugin>();
    engine->setBlockSize(blockSize);
    engine->setSampleRate(rate);
    engine->setTempo(120.0f);
    for (int i = 0; i < kParameterCount; ++i)
        engine->setParameter(i, defaults[static_cast<size_t>(i)]);
    engine->matrix().rebuild();
    engine->clearArpBuffer();
    engine->resetVoiceEventQueues();
    std::vector<float> l(static_cast<size_t>(blockSize)), r(static_cast<size_t>(blockSize));
    float* out[2] = {l.data(), r.data()};
    engine->processBlock(out, blockSize);
    return engine;
}

// Renders `samples` samples in blocks of `block` and returns the left channel.
std::vector<float> renderLeft(APlugin& engine, int samples, int block = 128, std::vector<float>* rightOut = nullptr) {
    std::vector<float> left(static_cast<size_t>(samples)), right(static_cast<size_t>(samples));
    for (int done = 0; done < samples; done += block) {
        const int n = std::min(block, samples - done);
        float* out[2] = {left.data() + done, right.data() + done};
        engine.processBlock(out, n);
    }
    if (rightOut)
        *rightOut = right;
    return left;
}

TEST(EngineRender, IdleEngineIsSilent) {
    auto engine = activatedEngine(44100.0f);
    const auto left = renderLeft(*engine, 44100);
    EXPECT_EQ(test::peak(left), 0.0f);
}

TEST(EngineRender, NotePlaysAtItsPitchAtEitherRateInOneProcess) {
    auto slow = activatedEngine(44100.0f);
    auto fast = activatedEngine(96000.0f);
    for (auto* engine : {slow.get(), fast.get()}) {
        const double rate = engine->context().sampleRate;
        engine->resetVoiceEventQueues();
        engine->noteOn(0, 69, 100);
        renderLeft(*engine, static_cast<int>(rate * 0.1)); // let the attack pass
        const auto left = renderLeft(*engine, static_cast<int>(rate * 0.2));
        ASSERT_TRUE(test::allFinite(left));
        ASSERT_GT(test::rms(left), 0.01) << rate;
        EXPECT_NEAR(test::centsBetween(test::estimatePitchHz(left, rate), 440.0), 0.0, 5.0) << rate;
    }
}

TEST(EngineRender, ReleasedNoteFadesToSilence) {
    auto engine = activatedEngine(44100.0f);
    engine->resetVoiceEventQueues();
    engine->noteOn(0, 60, 100);
    renderLeft(*engine, 8192);
    engine->resetVoiceEventQueues();
    engine->noteOff(0, 60);
    renderLeft(*engine, 44100 * 2);
    const auto tail = renderLeft(*engine, 4410);
    EXPECT_LT(test::peak(tail), 1e-4f);
    EXPECT_EQ(test::countDenormals(tail), 0u);
}

TEST(EngineRender, OddBlockSizesNeverWritePastTheBlock) {
    auto engine = activatedEngine(48000.0f, 256);
    engine->resetVoiceEventQueues();
    engine->noteOn(0, 64, 120);
    for (int n : {1, 3, 37, 255, 256}) {
        std::vector<float> l(static_cast<size_t>(n) + 8, 9.0f), r(static_cast<size_t>(n) + 8, 9.0f);
        float* out[2] = {l.data(), r.data()};
        engine->processBlock(out, n);
        for (int i = n; i < n + 8; ++i) {
            EXPECT_EQ(l[static_cast<size_t>(i)], 9.0f) << n;
            EXPECT_EQ(r[static_cast<size_t>(i)], 9.0f) << n;
        }
        EXPECT_TRUE(test::allFinite({l.data(), static_cast<size_t>(n)}));
    }
}

// A loaded engine holds the memory of its block buffers, but not that of effect
// lines, comb lines and the long note buffers it has not used, even after a sound
// reset; once a note plays through the reverb, the reverb's lines fill in.
TEST(EngineRender, LinesTakeMemoryOnlyOnceTheirSoundUsesThem) {
    activatedEngine(48000.0f, 256); // tables of the process built
    const long before = test::residentAnonymousKilobytes();
    auto engine = activatedEngine(48000.0f, 256);
    engine->resetSound();
    const long loaded = test::residentAnonymousKilobytes() - before;
    // Block buffers and module objects; the lines alone would be 30 MB.
    EXPECT_LT(loaded, 12 * 1024) << "kB";
    const BufferPool& pool = engine->pool();
    const int poolPages = static_cast<int>(pool.blockBytes / 4096);
    const int poolLoaded = test::residentPages(pool.block, pool.blockBytes);
    EXPECT_LT(poolLoaded, poolPages / 3) << "of " << poolPages << " pages";

    engine->setParameter(287, 0.5f); // reverb wet
    engine->resetVoiceEventQueues();
    engine->noteOn(0, 60, 100);
    const auto played = renderLeft(*engine, 48000, 256);
    EXPECT_GT(test::peak(played), 0.01f);
    EXPECT_GT(test::residentPages(pool.block, pool.blockBytes), poolLoaded + 400); // a second of its lines
}

} // namespace
} // namespace orvik
