/*
 * Checks the external-controller rows and the macro knobs sample by sample, driving both modules
 * by hand on a pool of their own. A controller test sets a value with a sample offset, renders
 * with resetVoices and reads the result through rowOutputs, indexed by voice and then sample. The
 * macro test adds a modulation matrix and per-voice active flags, and compares the outputs before
 * and after a routing is made. In both cases the pool is allocated and reset before init, and
 * setBlockSize comes before the first rendered block.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/common/BufferPool.h"
#include "engine/common/EngineContext.h"
#include "engine/macros/ModuleExtControl.h"
#include "engine/macros/ModulePerfomance.h"
#include "engine/matrix/ModuleMatrix.h"

namespace orvik {
namespace {

constexpr int kMacrosBlock = 128;

// An external-controller module on its own pool, as the engine sets it up.
class ExtControlTest : public ::testing::Test {
protected:
    // A failed ASSERT here is fatal, so GoogleTest skips the test body and no test renders on a
    // pool without memory.
    void SetUp() override {
        ASSERT_TRUE(pool.allocateBlock(1 << 20));
        pool.reset();
        ext.init(&context, &pool, nullptr, "extcontrol");
        ext.initVoices();
        ext.setSampleRate(44100.0f);
        ext.setBlockSize(kMacrosBlock);
    }
    // Renders blocks and returns the row's last output sample.
    float run(int row, int blocks) {
        // Clearing firstBlock by hand lets the following blocks run as ordinary ones. Tests that
        // call resetVoices directly leave the flag as it stands.
        for (int b = 0; b < blocks; ++b) {
            ext.resetVoices(kMacrosBlock);
            pool.firstBlock = 0;
        }
        return ext.rowOutputs(row)[0][kMacrosBlock - 1];
    }

    // The module is handed the addresses of context and pool, so it is declared after them and
    // destroyed before them.
    EngineContext context;
    BufferPool pool;
    ModuleExtControl ext;
};

TEST_F(ExtControlTest, FirstValueIsTakenAtOnce) {
    ext.setControllerValue(ModuleExtControl::kRowBreath, 0, 0.3f);
    ext.resetVoices(kMacrosBlock);
    EXPECT_FLOAT_EQ(ext.rowOutputs(ModuleExtControl::kRowBreath)[16][0], 0.3f);
}

TEST_F(ExtControlTest, BigMoveAfterRestIsImmediateAndSlowMovesAreSmoothed) {
    run(0, 1);
    run(0, 400); // about a second of rest
    ext.setControllerValue(ModuleExtControl::kRowModWheel, 10, 1.0f);
    ext.resetVoices(kMacrosBlock);
    // This pointer is read again after the next resetVoices, so the test also relies on the row
    // rendering into the same buffer.
    const float* out = ext.rowOutputs(ModuleExtControl::kRowModWheel)[0];
    EXPECT_EQ(out[9], 0.0f);
    EXPECT_FLOAT_EQ(out[10], 1.0f);
    // A small step right after: smoothed at a small per-sample coefficient.
    ext.setControllerValue(ModuleExtControl::kRowModWheel, 0, 0.9f);
    ext.resetVoices(kMacrosBlock);
    const float first = out[0];
    // The step is 0.1, so the two bounds put the first sample's coefficient between 0.00001 and
    // 0.01.
    EXPECT_LT(1.0f - first, 0.1f * 0.01f + 1e-6f);
    EXPECT_GT(1.0f - first, 0.1f * 0.00001f - 1e-7f);
    EXPECT_GT(out[kMacrosBlock - 1], 0.9f + 0.01f);
    // It settles, then the row goes idle.
    EXPECT_FLOAT_EQ(run(ModuleExtControl::kRowModWheel, 1000), 0.9f);
    EXPECT_EQ(ext.row(ModuleExtControl::kRowModWheel).countdown, 0);
}

TEST_F(ExtControlTest, PitchWheelGlidesWithAFixedCoefficient) {
    ext.setControllerValue(ModuleExtControl::kRowPitchWheel, 0, -0.5f); // the first value: at once
    // The literal 5 must be the same row as kRowPitchWheel.
    EXPECT_FLOAT_EQ(run(5, 1), -0.5f);
    ext.setControllerValue(ModuleExtControl::kRowPitchWheel, 0, 0.5f);
    for (int i = 0; i < 8; ++i)
        ext.resetVoices(kMacrosBlock);
    const float after1024 = ext.rowOutputs(ModuleExtControl::kRowPitchWheel)[0][kMacrosBlock - 1];
    // The distance is 1 and each sample leaves 0.993 of it. After 8 * 128 = 1024 samples about
    // 0.00075 remains, so the output is near 0.49925.
    EXPECT_NEAR(after1024, 0.5 - std::pow(1.0 - 0.007, 1024.0), 1e-4);
    EXPECT_GT(after1024 + 0.5f, 0.999f); // 99.9 % of the way after 1000 samples
}

TEST_F(ExtControlTest, TheSameValueTwiceDoesNothingTheSecondTime) {
    ext.setControllerValue(ModuleExtControl::kRowExpression, 0, 0.6f);
    run(3, 400);
    // A countdown of 0 means the row is idle; it has to stay 0 below, since neither later value
    // may wake the row.
    EXPECT_EQ(ext.row(3).countdown, 0);
    ext.setControllerValue(ModuleExtControl::kRowExpression, 5, 0.6f);
    EXPECT_EQ(ext.row(3).countdown, 0);
    ext.setControllerValue(ModuleExtControl::kRowExpression, 5, 0.60001f); // below the resolution
    EXPECT_EQ(ext.row(3).countdown, 0);
}

TEST(ExtControl, AValueBeforeTheBuffersExistIsKeptUntilTheFirstBlock) {
    BufferPool pool;
    ASSERT_TRUE(pool.allocateBlock(1 << 20));
    pool.reset();
    EngineContext context;
    ModuleExtControl ext;
    ext.init(&context, &pool, nullptr, "extcontrol");
    ext.initVoices();
    ext.setControllerValue(ModuleExtControl::kRowSustain, 40, 1.0f);
    ext.setBlockSize(64);
    ext.resetVoices(64);
    // Sample 0 already holds the value: its offset of 40 does not delay it in the first block.
    EXPECT_EQ(ext.rowOutputs(ModuleExtControl::kRowSustain)[0][0], 1.0f);
    // Offsets outside the block land on its last sample.
    ext.setControllerValue(ModuleExtControl::kRowSustain, 1000, 0.0f);
    ext.resetVoices(64);
    EXPECT_LT(ext.rowOutputs(ModuleExtControl::kRowSustain)[0][63], 1.0f);
}

TEST(Perfomance, UnroutedMacroIsTheSmoothedKnobAndRoutedVoicesKeepTheirOwn) {
    BufferPool pool;
    ASSERT_TRUE(pool.allocateBlock(8 << 20));
    pool.reset();
    EngineContext context;
    ModuleMatrix matrix;
    ASSERT_TRUE(matrix.prepare(pool, kMacrosBlock));
    std::array<int32_t, kVoiceCount> active{};
    std::array<int32_t*, kVoiceCount> activeTable{};
    for (size_t v = 0; v < kVoiceCount; ++v)
        activeTable[v] = &active[v];
    // The flags are reached through pointers, so setting active[2] and active[5] below needs no
    // second hookup.
    pool.amp.active = activeTable.data();
    pool.voiceMode = 4;
    ModulePerfomance perf;
    perf.init(&context, &pool, &matrix, "perfomance");
    perf.initVoices();
    for (int a = 0; a < 4; ++a)
        perf.bindParam(a, 714 + a);
    perf.setBlockSize(kMacrosBlock);
    active[2] = active[5] = 1;

    perf.setParameter(0, 0.8f); // a big jump: 240 Hz
    for (int b = 0; b < 20; ++b)
        perf.processVoices(kMacrosBlock, 1);
    EXPECT_FLOAT_EQ(perf.macroOutputs(0)[2][kMacrosBlock - 1], 0.8f);
    // Without a routing there is no per-voice copy: the voice's entry is the smoother's own
    // buffer.
    EXPECT_EQ(perf.macroOutputs(0)[2], perf.smoother(0).buffer);
    EXPECT_EQ(perf.macroOutputs(0)[7], nullptr); // not sounding, never rendered

    // Velocity -> Mod1: each sounding voice keeps its own value.
    std::array<std::vector<float>, kVoiceCount> vel;
    std::array<const float*, kVoiceCount> velTable{};
    for (size_t v = 0; v < kVoiceCount; ++v) {
        vel[v].assign(kMacrosBlock + 4, 0.1f * static_cast<float>(v));
        velTable[v] = vel[v].data();
    }
    matrix.setSource(kSrcVelocity, velTable.data());
    // Sources and targets are written as index / 999. Field 0 is the source, 3 the target and 2
    // the amount, where 1 is full.
    matrix.setUserSlotField(0, 0, static_cast<float>(kSrcVelocity) * 0.001001001f);
    matrix.setUserSlotField(0, 3, 217 * 0.001001001f);
    matrix.setUserSlotField(0, 2, 1.0f);
    matrix.rebuild();
    perf.setParameter(0, 0.0f);
    for (int b = 0; b < 40; ++b)
        perf.processVoices(kMacrosBlock, 1);
    // With the knob settled at 0 only the routed velocity is left: 0.1 * 2 for voice 2 and 0.1 * 5
    // for voice 5.
    EXPECT_NEAR(perf.macroOutputs(0)[2][0], 0.2f, 1e-5);
    EXPECT_NEAR(perf.macroOutputs(0)[5][0], 0.5f, 1e-5);
}

} // namespace
} // namespace orvik
