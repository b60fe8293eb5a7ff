#pragma once

#include "engine/common/BufferPool.h"
#include "engine/common/EngineContext.h"
#include "engine/common/Module.h"
#include "engine/matrix/ModuleMatrix.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace orvik::test {

// The engine-side objects an effect module needs, set up as the engine's
// prepare would: a pool block, the context at a sample rate, an empty matrix.
struct FxHarness {
    EngineContext context;
    BufferPool pool;
    ModuleMatrix matrix;
    float rate;
    int blockSize;
    std::vector<float> constant;
    const float* constantTable[17] = {};

    explicit FxHarness(float sampleRate = 44100.0f, int maxBlock = 256) : rate(sampleRate), blockSize(maxBlock) {
        context.sampleRate = sampleRate;
        context.invSampleRate = 1.0f / sampleRate;
        context.rateRatio = 44100.0f / sampleRate;
        // The reverb's 66 seconds of lines and the delay's 24 dominate.
        EXPECT_TRUE(pool.allocateBlock(static_cast<uint64_t>(sampleRate * 100.0f * 4.0f) + (4u << 20)));
        pool.reset();
    }

    // init, initVoices, the bindings (local i to globals[i]), rate and block size.
    void prepare(Module& m, const char* name, std::initializer_list<int> globals) {
        m.init(&context, &pool, &matrix, name);
        m.initVoices();
        int local = 0;
        for (int g : globals)
            m.bindParam(local++, g);
        m.setSampleRate(rate);
        m.setBlockSize(blockSize);
    }

    // Routes the constant 50 % source at full amount to a matrix destination
    // (its code) through user slot 1.
    void routeConstantTo(int destinationCode) {
        ASSERT_TRUE(matrix.prepare(pool, blockSize));
        constant.assign(static_cast<std::size_t>(blockSize) + 4, 0.5f);
        for (auto& p : constantTable)
            p = constant.data();
        matrix.setSource(32, constantTable);
        matrix.setUserSlotField(0, 0, 32 * 0.001001001f);              // source 1: Constant_50%
        matrix.setUserSlotField(0, 3, destinationCode * 0.001001001f); // target 1
        matrix.setUserSlotField(0, 2, 1.0f);                           // amount 1: full
        matrix.rebuild();
    }

    // Runs the module's process over the whole signal in blocks of blockSize.
    template <class Fn>
    void run(std::vector<float>& left, std::vector<float>& right, int n, Fn&& block) {
        for (int off = 0; off < n; off += blockSize) {
            const int len = std::min(blockSize, n - off);
            float* buffers[2] = {left.data() + off, right.data() + off};
            block(len, buffers);
        }
    }
};

// An effect module prepared on a harness of its own, with the steps most tests take.
template <class Fx>
struct FxRig {
    FxHarness h;
    Fx fx;

    FxRig(float sampleRate, const char* name, std::initializer_list<int> globals) : h(sampleRate) {
        h.prepare(fx, name, globals);
    }

    void set(std::initializer_list<std::pair<int, float>> values) {
        for (auto [local, v] : values)
            fx.setParameter(local, v);
    }

    void process(std::vector<float>& left, std::vector<float>& right, int n) {
        h.run(left, right, n, [&](int len, float** b) { fx.process(len, b); });
    }

    // Lets the smoothers settle on silence.
    void settle(float seconds) {
        const int n = static_cast<int>(h.rate * seconds);
        std::vector<float> l(static_cast<std::size_t>(n) + 4, 0.0f), r = l;
        process(l, r, n);
    }
};

} // namespace orvik::test
