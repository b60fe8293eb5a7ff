#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/common/BufferPool.h"
#include "engine/common/Component.h"
#include "engine/common/EngineDsp.h"
#include "engine/common/EngineTables.h"
#include "engine/common/NoiseGenerator.h"
#include "engine/common/ParamDecode.h"
#include "engine/common/PitchTables.h"
#include "engine/common/SmoothedParam.h"
#include "support/ResidentPages.h"

namespace orvik {
namespace {

TEST(BufferPool, FirstAllocationSitsAfterItsHeaderAndLeavesOneFreeNode) {
    BufferPool pool;
    ASSERT_TRUE(pool.allocateBlock(4096));
    pool.reset();
    auto* p = static_cast<uint8_t*>(pool.allocate(48, 16));
    ASSERT_EQ(p, pool.block + 16);
    uint64_t taken = 0;
    std::memcpy(&taken, p - 16, sizeof taken);
    EXPECT_EQ(taken, 64u);
    EXPECT_EQ(p[-8], 0);
    ASSERT_NE(pool.freeList, nullptr);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(pool.freeList), pool.block + 64);
    EXPECT_EQ(pool.freeList->size, 4096u - 16 - 48);
    EXPECT_EQ(pool.freeList->next, nullptr);
    EXPECT_EQ(pool.bytesInUse, 64u);
}

TEST(BufferPool, NamedBuffersAreZeroedAlignedRecordedAndForgottenOnReset) {
    BufferPool pool;
    ASSERT_TRUE(pool.allocateBlock(1024));
    pool.reset();
    float* a = pool.allocateNamed(5, "prm"); // 5 x 4 + 16 = 36 -> 48 bytes
    float* b = pool.allocateNamed(5, "prm");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(b) - reinterpret_cast<uint8_t*>(a), 48 + 16);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(a[i], 0.0f);
    EXPECT_EQ(pool.registry().size(), 2u);
    EXPECT_EQ(pool.registry().at(reinterpret_cast<uintptr_t>(a)).size, 48u);
    pool.reset();
    EXPECT_TRUE(pool.registry().empty());
    EXPECT_EQ(pool.allocateNamed(5, "again"), a); // the block is handed out afresh
}

using test::residentPages;

// A delay line takes memory only where its effect writes it; block buffers are in
// memory from the start, so the audio thread never waits for a page of them.
TEST(BufferPool, LongBuffersTakeMemoryOnlyAsTheyAreWritten) {
    BufferPool pool;
    ASSERT_TRUE(pool.allocateBlock(8u << 20));
    pool.reset();
    float* block = pool.allocateNamed(256, "flt out");
    float* line = pool.allocateNamed(1u << 20, ""); // 4 MB
    ASSERT_NE(block, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(residentPages(block, 256 * sizeof(float)), 1);
    EXPECT_LE(residentPages(line, (1u << 20) * sizeof(float)), 2); // its header's page and the next node's
    line[500000] = 1.0f;
    EXPECT_LE(residentPages(line, (1u << 20) * sizeof(float)), 3);
    float sum = 0.0f;
    for (uint32_t i = 0; i < (1u << 20); i += 999)
        sum += line[i];
    EXPECT_EQ(sum, 0.0f); // what was never written reads as zero
}

// Memory handed out before a reset is zeroed when it is handed out again, whatever
// its length.
TEST(BufferPool, BuffersAreZeroAgainAfterAReset) {
    BufferPool pool;
    ASSERT_TRUE(pool.allocateBlock(1u << 20));
    for (uint32_t count : {16u, 100000u}) {
        pool.reset();
        float* a = pool.allocateNamed(count, "");
        ASSERT_NE(a, nullptr);
        std::fill(a, a + count, 3.0f);
        pool.reset();
        float* b = pool.allocateNamed(count, "");
        ASSERT_EQ(b, a);
        for (uint32_t i = 0; i < count; ++i)
            ASSERT_EQ(b[i], 0.0f) << count << " floats, sample " << i;
    }
}

TEST(BufferPool, ExhaustedPoolReturnsNullInsteadOfOverrunning) {
    BufferPool pool;
    ASSERT_TRUE(pool.allocateBlock(256));
    pool.reset();
    EXPECT_NE(pool.allocateNamed(16, "a"), nullptr);
    EXPECT_EQ(pool.allocateNamed(1000, "b"), nullptr);
    BufferPool empty;
    EXPECT_EQ(empty.allocateNamed(4, "none"), nullptr);
}

TEST(SmoothedParam, LargeJumpGlidesFastThenLandsExactlyAndFillsOnce) {
    BufferPool pool;
    ASSERT_TRUE(pool.allocateBlock(1 << 16));
    pool.reset();
    SmoothedParam p;
    p.allocateBuffer(64, &pool);
    p.process(64, 44100.0f); // settles on 0
    p.process(64, 44100.0f);
    EXPECT_EQ(p.state, SmoothedParam::kIdle);
    p.setTarget(0.6f);
    EXPECT_EQ(p.frequency, 240.0f);
    int blocks = 0;
    while (p.state == SmoothedParam::kGliding && blocks < 1000) {
        p.process(64, 44100.0f);
        ++blocks;
    }
    EXPECT_LT(blocks, 100);
    EXPECT_EQ(p.state, SmoothedParam::kFillOnce);
    EXPECT_EQ(p.current, 0.6f);
    EXPECT_EQ(p.frequency, 24.0f);
    p.process(64, 44100.0f);
    EXPECT_EQ(p.state, SmoothedParam::kIdle);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(p.buffer[i], 0.6f);
    // A new block length while idle refills once with the current value.
    p.buffer[0] = 0.0f;
    p.process(32, 44100.0f);
    EXPECT_EQ(p.buffer[0], 0.6f);
    EXPECT_EQ(p.state, SmoothedParam::kIdle);
}

TEST(NoiseGenerator, FirstOutputsFromTheSeeds) {
    NoiseGenerator g(NoiseGenerator::kScaleFull);
    EXPECT_NEAR(g.next(), -0.1265359, 1e-7);
    EXPECT_NEAR(g.next(), 0.9401307, 1e-7);
    EXPECT_NEAR(g.next(), 0.8219281, 1e-7);
}

TEST(EngineDsp, InterpolateTableClampsAndNeverReadsPastTheTable) {
    const float table[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    float values[8] = {-0.5f, 1.5f, 1.0f, 0.5f, 0.0f, 1.0f / 3.0f, 0.0f, 0.0f};
    interpolateTable(values, table, 4, 6);
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[1], 4.0f);
    EXPECT_EQ(values[2], 4.0f);
    EXPECT_FLOAT_EQ(values[3], 2.5f);
    EXPECT_EQ(values[4], 1.0f);
    EXPECT_FLOAT_EQ(values[5], 2.0f);
}

TEST(EngineDsp, SilenceIsASumOfMagnitudesUpToOneHundredth) {
    const struct {
        float value;
        int count;
        bool silent;
    } cases[] = {{0.001f, 8, true}, {0.002f, 8, false}, {-0.002f, 8, false}, {0.0f, 0, true}, {NAN, 1, false}};
    for (const auto& c : cases) {
        std::vector<float> buffer(static_cast<size_t>(c.count), c.value);
        EXPECT_EQ(isSilent(buffer.data(), buffer.size()), c.silent) << c.value << " x " << c.count;
    }
}

TEST(EngineDsp, RepeatSamplesHoldsEachValue) {
    const float source[3] = {1, 2, 3};
    float out[7] = {0, 0, 0, 0, 0, 0, -1};
    repeatSamples(3, 2, source, out);
    const float expected[7] = {1, 1, 2, 2, 3, 3, -1};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(out[i], expected[i]);
    repeatSamples(3, 0, source, out + 6);
    EXPECT_EQ(out[6], -1);
}

TEST(EngineDsp, HammingLowpassIsASymmetricWindowedSinc) {
    float taps[16];
    designLowpassFir(taps, 16, kFirHamming, 0.0625);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(taps[i], taps[15 - i]);
        EXPECT_LT(taps[i], 2.0f * 0.0625f); // the centre falls between taps 7 and 8
    }
    // d = -0.5: sinc sin(-pi / 16) / (-pi / 2) = 0.124199, Hamming weight 0.989947.
    EXPECT_NEAR(taps[7], 0.124199 * 0.989947, 1e-5);
    EXPECT_NEAR(taps[0], 0.0, 0.001); // tapered to almost nothing at the edge
}

// A row holds still only when every value has the first one's bits: one value
// changed anywhere (a -0 for a +0, another NaN) is found, at every length and place.
TEST(EngineDsp, SteadyRowFindsAnyValueWithOtherBits) {
    EXPECT_FALSE(isSteadyRow(nullptr, 0));
    for (int n = 1; n <= 40; ++n) {
        std::vector<float> row(static_cast<size_t>(n), 0.25f);
        EXPECT_TRUE(isSteadyRow(row.data(), n)) << n;
        for (int at = 0; at < n; ++at) {
            for (float other : {-0.25f, 0.25000003f, std::nanf("")}) {
                row[static_cast<size_t>(at)] = other;
                EXPECT_EQ(isSteadyRow(row.data(), n), n == 1) << n << " " << at;
                row[static_cast<size_t>(at)] = 0.25f;
            }
        }
        std::vector<float> zeros(static_cast<size_t>(n), 0.0f);
        zeros.back() = -0.0f;
        EXPECT_EQ(isSteadyRow(zeros.data(), n), n == 1) << n;
    }
}

TEST(EngineTables, SharedFrequencyAndCoefficientTables) {
    EXPECT_NEAR(noteFrequencyTable[0], 20.6, 0.05);
    EXPECT_FLOAT_EQ(noteFrequencyTable[53], 440.0f);
    EXPECT_NEAR(noteFrequencyTable[119], 19912.0, 5.0);
    EXPECT_EQ(onePoleCoefTable[0], 0.0f);
    EXPECT_EQ(onePoleCoefTable[512], 1.0f);
    EXPECT_FLOAT_EQ(readWrapped(onePoleCoefTable, 1024, 1.0f), onePoleCoefTable[1023]);
}

// The one-pole coefficient for a corner as a fraction of the rate. Past half the
// rate the table's sine would close the filter again (a 20 kHz high-cut at 32 kHz)
// and past the rate read beyond the table (at 8 kHz the fast velocity smoother's
// coefficient came out as -4.6 and ran away): the filter stays open instead.
TEST(EngineTables, OnePoleCoefficientOpensAtHalfTheRate) {
    const struct {
        float ratio, expected, tolerance;
    } cases[] = {{0.0f, 0.0f, 0.0f},      {1.0f / 1024.0f, 0.003f, 1e-4f}, {0.25f, 0.707f, 2e-3f},
                 {0.5f, 1.0f, 0.0f},      {0.625f, 1.0f, 0.0f},            {2.5f, 1.0f, 0.0f},
                 {-1.0f, 0.0f, 0.0f},     {NAN, 0.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(onePoleCoefficientAt(c.ratio), c.expected, c.tolerance) << c.ratio;
}

TEST(PitchTables, TwoRatesKeepTheirOwnIncrements) {
    PitchTables a;
    PitchTables b;
    a.build(44100.0f);
    b.build(96000.0f);
    EXPECT_FLOAT_EQ(a.noteFrequency()[69], 440.0f);
    EXPECT_NEAR(a.noteIncrement()[69][0], 440.0 / 44100.0 * 4096.0, 1e-3);
    EXPECT_NEAR(b.noteIncrement()[69][0], 440.0 / 96000.0 * 4096.0, 1e-3);
    EXPECT_EQ(a.noteIncrement()[127][1], 0.0f);
    EXPECT_NEAR(a.finePitch()[69 * 1280], a.noteIncrement()[69][0], 1e-3);
    EXPECT_FLOAT_EQ(b.rateRatio(), 44100.0f / 96000.0f);
}

// The fine-pitch table of a rate is computed once per process: engines at one rate
// share it, and it holds the increments of its rate.
TEST(PitchTables, EnginesAtOneRateShareTheFineTable) {
    PitchTables a(PitchTables::Unbuilt{});
    EXPECT_EQ(a.finePitch(), nullptr);
    a.build(48000.0f);
    PitchTables b;
    b.build(48000.0f);
    EXPECT_EQ(a.finePitch(), b.finePitch());
    PitchTables c;
    c.build(96000.0f);
    EXPECT_NE(c.finePitch(), a.finePitch());
    for (int i : {0, 69 * 1280, 163839}) {
        const double semis = (static_cast<double>(i) / 1280 - 69.0) / 12.0;
        EXPECT_EQ(a.finePitch()[i], static_cast<float>((1.0f / 48000.0f) * std::pow(2.0, semis) * 440.0 * 4096.0));
        EXPECT_EQ(c.finePitch()[i], static_cast<float>((1.0f / 96000.0f) * std::pow(2.0, semis) * 440.0 * 4096.0));
    }
}

TEST(ParamDecode, ListsAreClampedAndNonFiniteValuesCountAsZero) {
    EXPECT_EQ(decodeItem1000(0.004004004f), 4);
    EXPECT_EQ(decodeItem1000(2.0f), 999);
    EXPECT_EQ(decodeItem1000(-1.0f), 0);
    EXPECT_EQ(decodeItem1000(NAN), 0);
    EXPECT_EQ(decodeItem1000(0.5f, 6), 5);
    EXPECT_EQ(decodeChoice(0.5f, 9), 4);
    EXPECT_EQ(decodeChoice(1.0f, 9), 8);
    EXPECT_EQ(decodeSwitch(1.0f), 1);
    EXPECT_EQ(decodeSwitch(0.49f), 0);
    EXPECT_EQ(decodeBipolar(INFINITY), -1.0f);
}

TEST(Component, BlockBuffersParamFillsAndDelayLinesComeFromThePool) {
    BufferPool pool;
    ASSERT_TRUE(pool.allocateBlock(1 << 20));
    pool.reset();
    Component c;
    float* in = nullptr;
    float* param = nullptr;
    float* line = nullptr;
    c.addInput(&in);
    c.addParamBuffer(&param, -2.0f);
    c.addDelayLine(&line, 0.01f);
    c.pool = &pool;
    c.oversampling = 2;
    c.setBlockSize(64);
    c.setSampleRate(48000.0f);
    ASSERT_NE(in, nullptr);
    ASSERT_NE(param, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(param[127], -2.0f);
    EXPECT_EQ(c.paramBuffers[0].length, 128);
    EXPECT_EQ(c.delayLines[0].length, 480);
    line[479] = 1.0f;
    c.clearDelayLines();
    EXPECT_EQ(line[479], 0.0f);
}

} // namespace
} // namespace orvik
