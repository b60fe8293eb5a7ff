/*
 * Times the effect modules on repeated stereo blocks, first as a whole chain and then one by one.
 * Each rig owns the pool, context and matrix its modules are given, and its constructor has to
 * allocate the pool before anything is set up from it. A benchmark builds a rig, sets parameters,
 * runs some blocks untimed and then times the same call. Every block starts from the same stored
 * sine input, copied into two work buffers that are handed to the effects in turn.
 */
#include "effects/ModuleFxChorus.h"
#include "effects/ModuleFxCompressor.h"
#include "effects/ModuleFxDelay.h"
#include "effects/ModuleFxEqualizer.h"
#include "effects/ModuleFxPhaser.h"
#include "effects/ModuleFxRever.h"
#include "effects/ModuleFxShaper.h"
#include "engine/ModuleFactory.h"
#include "engine/common/BufferPool.h"
#include "engine/common/EngineContext.h"
#include "engine/common/ModuleIds.h"
#include "engine/matrix/ModuleMatrix.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace orvik {
namespace {

// The effect chain on one stereo block of 128 samples at 44.1 kHz, every built
// effect switched on, in chain order; reports the time per sample.
class EffectChainRig {
public:
    static constexpr int kBlock = 128;

    explicit EffectChainRig(int reverbMode) {
        // The pool comes first because the matrix, the factory and each module's init all take it.
        pool_.allocateBlock(64u << 20);
        pool_.reset();
        matrix_.prepare(pool_, kBlock);
        // Relies on the effect ids being consecutive from kModFxShaper to kModFxEqualizer, and on
        // there being no more than the seven slots of fx_. An id for which the factory returns
        // nothing keeps an empty slot, which is why later uses test the pointer.
        for (int id = kModFxShaper; id <= kModFxEqualizer; ++id) {
            auto& m = fx_[static_cast<std::size_t>(id - kModFxShaper)];
            m.reset(createEffectModule(id, &pool_));
            if (!m)
                continue;
            m->init(&context_, &pool_, &matrix_, moduleInstanceName(id));
            m->initVoices();
            m->setSampleRate(44100.0f);
            m->setBlockSize(kBlock);
        }
        if (auto* p = at(kModFxPhaser)) {
            // The choice number is multiplied by 0.001001001, about 1/999, so 5 is passed as about
            // 0.005005. The other mode parameters are scaled the same way.
            p->setParameter(ModuleFxPhaser::kStages, 5 * 0.001001001f); // 6_stages
            p->setParameter(ModuleFxPhaser::kDepth, 0.8f);
            p->setParameter(ModuleFxPhaser::kRate, 0.4f);
            p->setParameter(ModuleFxPhaser::kWet, 0.5f);
        }
        if (auto* c = at(kModFxChorus)) {
            c->setParameter(ModuleFxChorus::kMode, 3 * 0.001001001f); // four voices
            c->setParameter(ModuleFxChorus::kHicut, 1.0f);
            c->setParameter(ModuleFxChorus::kLowcut, 0.2f);
            c->setParameter(ModuleFxChorus::kWet, 0.5f);
        }
        if (auto* d = at(kModFxDelay)) {
            d->setParameter(ModuleFxDelay::kWet, 0.4f);
            d->setParameter(ModuleFxDelay::kFeedback, 0.6f);
            d->setParameter(ModuleFxDelay::kColor, 0.7f);
        }
        if (auto* r = at(kModFxRever)) {
            r->setParameter(ModuleFxRever::kMode, static_cast<float>(reverbMode) * 0.001001001f);
            r->setParameter(ModuleFxRever::kWet, 0.5f);
            r->setParameter(ModuleFxRever::kPretime, 0.02f);
        }
        if (auto* s = at(kModFxShaper)) {
            s->setParameter(ModuleFxShaper::kMode, 1 * 0.001001001f); // warm
            s->setParameter(ModuleFxShaper::kHq, 1.0f);
            s->setParameter(ModuleFxShaper::kDrive, 0.4f);
            s->setParameter(ModuleFxShaper::kWet, 0.6f);
        }
        if (auto* c = at(kModFxCompressor))
            c->setParameter(ModuleFxCompressor::kAmount, 0.5f);
        if (auto* e = at(kModFxEqualizer)) {
            e->setParameter(ModuleFxEqualizer::kPower, 1.0f);
            e->setParameter(ModuleFxEqualizer::kWarm, 1.0f);
            e->setParameter(ModuleFxEqualizer::kSoft, 1.0f);
            e->setParameter(ModuleFxEqualizer::kLowLevel, 0.7f);
            e->setParameter(ModuleFxEqualizer::kVolume, 0.8f);
        }
        // The channels get different frequencies, about 351 Hz and 491 Hz at 44.1 kHz, so left and
        // right carry different signals. 128 samples are not a whole number of periods, so the
        // repeated block has a jump at its seam.
        for (int i = 0; i < kBlock; ++i) {
            input_[0][static_cast<std::size_t>(i)] = 0.3f * std::sin(0.05f * static_cast<float>(i));
            input_[1][static_cast<std::size_t>(i)] = 0.3f * std::sin(0.07f * static_cast<float>(i));
        }
    }

    void block() {
        // Without a fresh copy each block would work on the output of the one before. The work
        // buffers are empty until the first call, which falls in the untimed warm-up, so only the
        // copying is measured and not their first allocation.
        left_ = input_[0];
        right_ = input_[1];
        float* buffers[2] = {left_.data(), right_.data()};
        const auto run = [&](int id) {
            if (auto* m = at(id))
                m->process(kBlock, buffers);
        };
        // The equalizer is not run as one effect: its three stages are placed after the chorus,
        // after the compressor and after the reverb.
        const auto stage = [&](int s) {
            if (auto* m = at(kModFxEqualizer))
                m->processStage(s, kBlock, buffers);
        };
        run(kModFxShaper);
        run(kModFxPhaser);
        run(kModFxChorus);
        stage(1);
        run(kModFxCompressor);
        stage(2);
        run(kModFxDelay);
        run(kModFxRever);
        stage(3);
        benchmark::DoNotOptimize(left_.data());
    }

private:
    // Takes only ids in the range the constructor walks, as nothing checks the subtraction. The
    // result may be null.
    EffectModule* at(int id) { return fx_[static_cast<std::size_t>(id - kModFxShaper)].get(); }

    EngineContext context_;
    BufferPool pool_;
    ModuleMatrix matrix_;
    // Declared after the context, pool and matrix, so the modules are destroyed before the objects
    // they were given.
    std::array<std::unique_ptr<EffectModule>, 7> fx_;
    std::array<std::vector<float>, 2> input_{std::vector<float>(kBlock), std::vector<float>(kBlock)};
    std::vector<float> left_, right_;
};

void BM_EffectChainStereoBlock(benchmark::State& state) {
    EffectChainRig rig(static_cast<int>(state.range(0)));
    // 50 blocks are 6,400 samples, about 145 ms of sound, so the timed blocks do not start from
    // freshly initialised effects.
    for (int i = 0; i < 50; ++i)
        rig.block();
    for (auto _ : state)
        rig.block();
    state.SetItemsProcessed(state.iterations() * EffectChainRig::kBlock);
    // kIsRate divides the sample count by the measured time and kInvert turns that over, giving
    // seconds per sample: 1,000 blocks are 128,000 samples, and 0.128 s for them gives 0.000001.
    state.counters["ns_per_sample"] = benchmark::Counter(static_cast<double>(state.iterations() * EffectChainRig::kBlock),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Reverb modes plate 1, hall and dmension.
BENCHMARK(BM_EffectChainStereoBlock)->Arg(0)->Arg(2)->Arg(5);

// One effect alone on a stereo block of 128 samples at 44.1 kHz.
template <class Fx>
class SingleEffectRig {
public:
    static constexpr int kBlock = 128;

    // Sets no parameters: a benchmark does that through fx() before it calls run(), so the warm-up
    // already uses them.
    SingleEffectRig() {
        pool_.allocateBlock(16u << 20);
        pool_.reset();
        matrix_.prepare(pool_, kBlock);
        fx_.init(&context_, &pool_, &matrix_, "fx");
        fx_.initVoices();
        fx_.setSampleRate(44100.0f);
        fx_.setBlockSize(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            input_[0][static_cast<std::size_t>(i)] = 0.3f * std::sin(0.05f * static_cast<float>(i));
            input_[1][static_cast<std::size_t>(i)] = 0.3f * std::sin(0.07f * static_cast<float>(i));
        }
    }

    Fx& fx() { return fx_; }

    void block() {
        left_ = input_[0];
        right_ = input_[1];
        float* buffers[2] = {left_.data(), right_.data()};
        fx_.process(kBlock, buffers);
        benchmark::DoNotOptimize(left_.data());
    }

    void run(benchmark::State& state) {
        for (int i = 0; i < 50; ++i)
            block();
        for (auto _ : state)
            block();
        state.SetItemsProcessed(state.iterations() * kBlock);
        state.counters["ns_per_sample"] = benchmark::Counter(static_cast<double>(state.iterations() * kBlock),
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

private:
    EngineContext context_;
    BufferPool pool_;
    ModuleMatrix matrix_;
    Fx fx_;
    std::array<std::vector<float>, 2> input_{std::vector<float>(kBlock), std::vector<float>(kBlock)};
    std::vector<float> left_, right_;
};

// Shaper modes soft, tube3, fbsin and dcm, plain (0) and 8x (1).
void BM_ShaperStereoBlock(benchmark::State& state) {
    SingleEffectRig<ModuleFxShaper> rig;
    rig.fx().setParameter(ModuleFxShaper::kMode, static_cast<float>(state.range(0)) * 0.001001001f);
    rig.fx().setParameter(ModuleFxShaper::kHq, static_cast<float>(state.range(1)));
    rig.fx().setParameter(ModuleFxShaper::kBand, 0.0f);
    rig.fx().setParameter(ModuleFxShaper::kDrive, 0.5f);
    rig.fx().setParameter(ModuleFxShaper::kBit, 0.8f);
    rig.fx().setParameter(ModuleFxShaper::kWet, 0.7f);
    rig.run(state);
}
BENCHMARK(BM_ShaperStereoBlock)->ArgsProduct({{0, 6, 8, 10}, {0, 1}});

void BM_CompressorStereoBlock(benchmark::State& state) {
    SingleEffectRig<ModuleFxCompressor> rig;
    rig.fx().setParameter(ModuleFxCompressor::kAmount, 0.7f);
    rig.run(state);
}
BENCHMARK(BM_CompressorStereoBlock);

// Chorus modes 01, 04, 06 and J8, feedback and width on.
void BM_ChorusStereoBlock(benchmark::State& state) {
    SingleEffectRig<ModuleFxChorus> rig;
    auto& c = rig.fx();
    c.setParameter(ModuleFxChorus::kMode, static_cast<float>(state.range(0)) * 0.001001001f);
    c.setParameter(ModuleFxChorus::kFeedback, 0.7f);
    c.setParameter(ModuleFxChorus::kWide, 1.0f);
    c.setParameter(ModuleFxChorus::kHicut, 1.0f);
    c.setParameter(ModuleFxChorus::kLowcut, 0.2f);
    c.setParameter(ModuleFxChorus::kWet, 0.5f);
    rig.run(state);
}
// Argument 3 is the chain rig's chorus mode as well, but feedback and width are not set there.
BENCHMARK(BM_ChorusStereoBlock)->Arg(0)->Arg(3)->Arg(5)->Arg(6);

// Phaser modes 1_stages, 6_stages and vowelMid, swept with feedback.
void BM_PhaserStereoBlock(benchmark::State& state) {
    SingleEffectRig<ModuleFxPhaser> rig;
    auto& p = rig.fx();
    p.setParameter(ModuleFxPhaser::kStages, static_cast<float>(state.range(0)) * 0.001001001f);
    p.setParameter(ModuleFxPhaser::kFeedback, 0.8f);
    p.setParameter(ModuleFxPhaser::kDepth, 0.9f);
    p.setParameter(ModuleFxPhaser::kRate, 0.4f);
    p.setParameter(ModuleFxPhaser::kWet, 0.5f);
    rig.run(state);
}
// Argument 5 is the chain rig's stage setting as well, there with a depth of 0.8 and no feedback
// set.
BENCHMARK(BM_PhaserStereoBlock)->Arg(0)->Arg(5)->Arg(7);

} // namespace
} // namespace orvik
