/*
 * Checks how the modulation matrix decodes slot fields, builds routings from them and answers
 * block and per-sample queries. A typical test publishes per-voice source buffers, writes slots,
 * calls rebuild and then queries a parameter with its base value. Samples are read through the
 * published pointers at query time, so a source can be refilled in place without another setSource
 * or rebuild. A query adds each source times its curved amount to the base, and clamps to 0 to 1
 * unless the unclamped form is used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <vector>

#include "engine/common/BufferPool.h"
#include "engine/matrix/ModuleMatrix.h"

namespace orvik {
namespace {

// About 1/999: a source or target is written as index / 999, so target 145 becomes roughly 0.145.
constexpr float kMatrixItem = 0.001001001f;
constexpr int kCutoff1Param = 103; // curve type 2, destination Cutoff_1
constexpr int kVolumeParam = 9;    // curve type 0, destination Main_Volume

// A source whose 17 voices all hold one buffer.
struct Source {
    // The table holds the address of this object's own buffer, so a copied Source would still
    // point into the original.
    explicit Source(float value, int n = 64) : buffer(static_cast<size_t>(n) + 4, value) { table.fill(buffer.data()); }
    std::vector<float> buffer;
    std::array<const float*, kVoiceCount> table{};
};

class MatrixTest : public ::testing::Test {
protected:
    // The pool must have its memory before prepare draws on it. The velocity tables start at 1 and
    // their inverse at 0, so velocity scaling takes nothing away unless a test changes it.
    void SetUp() override {
        ASSERT_TRUE(pool.allocateBlock(8 << 20));
        pool.reset();
        ASSERT_TRUE(matrix.prepare(pool, 64));
        velocity.table.fill(velocity.buffer.data());
        inverse.table.fill(inverse.buffer.data());
        matrix.setVelocityTables(velocity.table.data(), inverse.table.data());
    }
    // User slot s (0-14): sources, target and amount of its first routing.
    void route(int slot, int source1, int target, float amount, int source2 = 0) {
        // Fields 0 and 1 are the two sources, 3 is the first target and 2 its amount; 0 as a
        // source or target means off. The amount is mapped by 2a - 1, so 0.5 is none, 1 is full
        // and lower values are negative. Fields 4 and 5, the second routing, stay as they were.
        // Callers run rebuild before they query.
        matrix.setUserSlotField(slot, 0, static_cast<float>(source1) * kMatrixItem);
        matrix.setUserSlotField(slot, 1, static_cast<float>(source2) * kMatrixItem);
        matrix.setUserSlotField(slot, 3, static_cast<float>(target) * kMatrixItem);
        matrix.setUserSlotField(slot, 2, amount);
    }

    BufferPool pool;
    ModuleMatrix matrix;
    Source velocity{1.0f};
    Source inverse{0.0f};
};

TEST(MatrixCurves, CentreIsZeroAndEndsAreFull) {
    for (int type = 0; type < 3; ++type) {
        EXPECT_NEAR(ModuleMatrix::curveValue(type, 0.0f), 0.0f, 1e-7) << type;
        EXPECT_FLOAT_EQ(ModuleMatrix::curveValue(type, 1.0f), 1.0f) << type;
        EXPECT_FLOAT_EQ(ModuleMatrix::curveValue(type, -1.0f), -1.0f) << type;
    }
    // At 0.25 the three remaining types give three different results, so a mix-up between them
    // cannot pass.
    EXPECT_FLOAT_EQ(ModuleMatrix::curveValue(3, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(ModuleMatrix::curveValue(4, 0.25f), 0.5f);
    EXPECT_FLOAT_EQ(ModuleMatrix::curveValue(5, 0.25f), 1.0f);
}

TEST_F(MatrixTest, RoutedSourceModulatesBlockAndSampleQueries) {
    Source wheel(0.5f);
    matrix.setSource(kSrcModWheel, wheel.table.data());
    route(0, kSrcModWheel, 145, 1.0f); // ModWheel -> Main_Volume, full amount
    matrix.rebuild();
    EXPECT_EQ(matrix.usage(kSrcModWheel), 2); // an effect destination is evaluated on the mono voice
    EXPECT_TRUE(matrix.isRouted(kVolumeParam));
    // The full amount passes the wheel's 0.5 unchanged: 0.2 + 0.5 = 0.7, while 0.8 + 0.5 = 1.3
    // stops at 1.
    EXPECT_FLOAT_EQ(matrix.modulatedValue(kVolumeParam, 0.2f, 64, 3), 0.7f);
    EXPECT_FLOAT_EQ(matrix.modulatedValue(kVolumeParam, 0.8f, 64, 3), 1.0f); // clamped
    EXPECT_EQ(matrix.modulatedValue(kVolumeParam, 0.2f, 1, 3), 0.2f);        // a one-sample block
    std::vector<float> base(68, 0.1f);
    const float* out = matrix.modulateBuffer(kVolumeParam, base.data(), 64, 16);
    ASSERT_NE(out, base.data());
    EXPECT_FLOAT_EQ(out[0], 0.6f);
    EXPECT_FLOAT_EQ(out[63], 0.6f);
    base.assign(68, -0.9f);
    // -0.9 + 0.5 = -0.4 survives only in the unclamped form. Each result is read before the next
    // query, so the test does not depend on whether queries share an output buffer.
    EXPECT_FLOAT_EQ(matrix.modulateBufferUnclamped(kVolumeParam, base.data(), 64, 16)[10], -0.4f);
    EXPECT_FLOAT_EQ(matrix.modulateBuffer(kVolumeParam, base.data(), 64, 16)[10], 0.0f);
}

TEST_F(MatrixTest, BlockQueriesUseTheMeanOrTheLargerEnd) {
    Source ramp(0.0f);
    // Dividing by 63 makes the last sample exactly 1, so the mean is 0.5 and the larger end is 1.
    for (int i = 0; i < 64; ++i)
        ramp.buffer[static_cast<size_t>(i)] = static_cast<float>(i) / 63.0f;
    matrix.setSource(kSrcLfo1, ramp.table.data());
    route(0, kSrcLfo1, 145, 1.0f);
    matrix.rebuild();
    EXPECT_FLOAT_EQ(matrix.modulatedValue(kVolumeParam, 0.0f, 64, 0), 0.5f);
    EXPECT_FLOAT_EQ(matrix.modulatedValueMax(kVolumeParam, 0.0f, 64, 0), 1.0f);
}

TEST_F(MatrixTest, UnroutedOrUnpublishedLeavesTheBase) {
    std::vector<float> base(68, 0.3f);
    // With nothing to add, the caller gets its own base pointer back, not a copy.
    EXPECT_EQ(matrix.modulateBuffer(kCutoff1Param, base.data(), 64, 0), base.data());
    EXPECT_EQ(matrix.modulatedValue(kCutoff1Param, 0.3f, 64, 0), 0.3f);
    route(0, kSrcStepper1, 45, 1.0f); // Stepper1 -> Cutoff_1, never published
    matrix.rebuild();
    EXPECT_EQ(matrix.modulatedValue(kCutoff1Param, 0.3f, 64, 0), 0.3f);
    EXPECT_EQ(matrix.modulateBuffer(kCutoff1Param, base.data(), 64, 0), base.data());
    // Parameter numbers outside the known range, negative ones included, also return the base.
    EXPECT_EQ(matrix.modulatedValue(900, 0.3f, 64, 0), 0.3f);
    EXPECT_EQ(matrix.modulatedValue(-1, 0.3f, 64, 0), 0.3f);
}

TEST_F(MatrixTest, HalfAmountAndViaOnlyTargetsGiveNoRouting) {
    Source one(1.0f);
    matrix.setSource(kSrcConstant50, one.table.data());
    route(0, kSrcConstant50, 45, 0.5f); // amount 0.5 is none
    route(1, kSrcConstant50, 0, 1.0f);  // off
    route(2, kSrcConstant50, 160, 1.0f); // a slot amount: only a via
    matrix.rebuild();
    EXPECT_FLOAT_EQ(matrix.modulatedValue(kCutoff1Param, 0.4f, 64, 0), 0.4f);
    // A routing with zero amount still counts as routed, so isRouted does not promise an audible
    // change.
    EXPECT_TRUE(matrix.isRouted(kCutoff1Param));
    for (int d = 155; d <= 214; ++d) {
        // Slot 3 is overwritten on every pass, so only one of these targets is tried at a time.
        route(3, kSrcConstant50, d, 1.0f);
        matrix.rebuild();
        // No parameter maps to these destinations; Osc1_Amp (index 0) stays unrouted.
        EXPECT_FALSE(matrix.isRouted(21)) << d;
    }
}

TEST_F(MatrixTest, ViaRoutingScalesAnotherSlotsAmountPerSample) {
    Source lfo(1.0f);
    Source wheel(0.0f);
    matrix.setSource(kSrcLfo1, lfo.table.data());
    matrix.setSource(kSrcModWheel, wheel.table.data());
    route(1, kSrcLfo1, 145, 0.5f);       // slot 2: LFO1 -> volume at amount 0 ...
    route(0, kSrcModWheel, 159, 1.0f);   // slot 1: ModWheel -> Slot2_Amount1, full
    matrix.rebuild();
    // As the source of a via only, the wheel reports 1; routed straight to the volume it reported
    // 2.
    EXPECT_EQ(matrix.usage(kSrcModWheel), 1);
    std::vector<float> base(68, 0.0f);
    EXPECT_FLOAT_EQ(matrix.modulateBuffer(kVolumeParam, base.data(), 64, 0)[5], 0.0f);
    // Assigning the same size keeps the vector's storage, so the published pointer stays valid.
    // The next queries then see 0.25 * 1 = 0.25 with no rebuild.
    wheel.buffer.assign(wheel.buffer.size(), 0.25f); // ... opened by the wheel
    EXPECT_FLOAT_EQ(matrix.modulateBuffer(kVolumeParam, base.data(), 64, 0)[5], 0.25f);
    EXPECT_FLOAT_EQ(matrix.modulatedValue(kVolumeParam, 0.0f, 64, 0), 0.25f);
}

TEST_F(MatrixTest, FixedSlotVelocityScalesSoftNotesDown) {
    Source env(1.0f);
    matrix.setSource(kSrcEnv2, env.table.data());
    const int slot = ModuleMatrix::kFirstFixedSlot + 1; // envelope 2
    // A fixed slot has its own field numbers: 0 is the target, 1 the amount and 2 the velocity
    // share. No source is written, as it comes with the slot.
    matrix.setFixedSlotField(slot, 0, 145 * kMatrixItem);
    matrix.setFixedSlotField(slot, 1, 1.0f);
    matrix.setFixedSlotField(slot, 2, 1.0f); // velocity +1
    matrix.rebuild();
    EXPECT_EQ(matrix.usage(kSrcEnv2), 2);
    EXPECT_FLOAT_EQ(matrix.modulatedValue(kVolumeParam, 0.0f, 64, 0), 1.0f); // velocity 1
    velocity.buffer.assign(velocity.buffer.size(), 0.25f);
    // The envelope of 1 at full amount is scaled by the velocity, so 0.25 gives 0.25.
    EXPECT_FLOAT_EQ(matrix.modulatedValue(kVolumeParam, 0.0f, 64, 0), 0.25f);
    // Nothing is asserted after this call; the test only requires that a slot number this high
    // does no harm.
    matrix.setFixedSlotField(40, 0, 1.0f); // ignored
}

TEST_F(MatrixTest, DestinationsHoldAtMost31Routings) {
    Source one(1.0f);
    matrix.setSource(kSrcConstant10, one.table.data());
    for (int s = 0; s < 15; ++s) {
        // Both sources and both targets are used, so 15 slots ask for 15 * 2 * 2 = 60 routings.
        // Each amount is 2 * (0.5 + 0.5 / 64) - 1 = 1/64, small because a sum above 1 would be
        // clamped and could not show how many were kept.
        route(s, kSrcConstant10, 145, 0.5f + 0.5f / 64.0f, kSrcConstant10); // two entries per slot
        matrix.setUserSlotField(s, 5, 145 * kMatrixItem);
        matrix.setUserSlotField(s, 4, 0.5f + 0.5f / 64.0f);
    }
    matrix.rebuild(); // 60 routings asked for
    const float one31 = 31.0f * ModuleMatrix::curveValue(0, 1.0f / 64.0f);
    EXPECT_NEAR(matrix.modulatedValue(kVolumeParam, 0.0f, 64, 0), one31, 1e-5);
}

TEST_F(MatrixTest, CorruptSlotValuesAreClamped) {
    matrix.setUserSlotField(0, 0, 5.0f);  // item 999: beyond the sources -> off
    matrix.setUserSlotField(0, 3, NAN);   // -> off
    matrix.setUserSlotField(0, 5, 0.9f);  // item 899 -> off
    // An unused source is stored as -1 but an unused target as 0. The fields are decoded when they
    // are set, so slot() shows them without a rebuild.
    EXPECT_EQ(matrix.slot(0).source1, -1);
    EXPECT_EQ(matrix.slot(0).destination[0], 0);
    EXPECT_EQ(matrix.slot(0).destination[1], 0);
    matrix.setUserSlotField(0, 0, -3.0f);
    EXPECT_EQ(matrix.slot(0).source1, -1);
    matrix.setUserSlotField(0, 2, 40.0f); // amounts stay within the parameter range
    matrix.setFixedSlotField(ModuleMatrix::kFirstFixedSlot, 2, -4.0f);
    EXPECT_EQ(matrix.slot(0).amount[0], 1.0f);
    EXPECT_EQ(matrix.slot(ModuleMatrix::kFirstFixedSlot).velocity[0], -1.0f);
}

// Null test: per-sample queries against the plain sum (amount curve times
// source, in slot order, from 0, then the base and the clamp), bit for bit.
TEST_F(MatrixTest, PerSampleQueriesMatchTheReferenceSumBitForBit) {
    // 61 is not a multiple of 4 or 8, so a loop that works in groups has to handle a remainder as
    // well.
    constexpr int n = 61;
    Source lfo(0.0f), wheel(0.0f);
    std::vector<float> base(68);
    for (int i = 0; i < 68; ++i) {
        lfo.buffer[static_cast<size_t>(i)] = std::sin(0.3f * static_cast<float>(i));
        wheel.buffer[static_cast<size_t>(i)] = -0.5f * std::cos(0.2f * static_cast<float>(i));
        // The base alone swings from about -0.1 to 1.1, so both limits of the clamp come into
        // play.
        base[static_cast<size_t>(i)] = 0.5f + 0.6f * std::sin(0.1f * static_cast<float>(i));
    }
    // Values the clamp must pass or limit as std::clamp does.
    const float specials[] = {std::nanf(""), INFINITY, -INFINITY, 3.0f, -2.0f, -0.0f};
    // The values land on samples 7, 16, 25, 34, 43 and 52, all inside the block and covering every
    // position within a group of four.
    for (int k = 0; k < 6; ++k)
        base[static_cast<size_t>(7 + 9 * k)] = specials[k];
    // Float equality would reject a matching NaN and accept -0 for +0; comparing bits does
    // neither.
    auto same = [](float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); };
    matrix.setSource(kSrcLfo1, lfo.table.data());
    matrix.setSource(kSrcModWheel, wheel.table.data());
    struct Routing {
        int source;
        float amount;
    };
    // LFO1 appears twice on purpose of the check: adding its two amounts first would round
    // differently from adding the products in slot order. The 0.2 maps to -0.6, which covers a
    // negative amount.
    const Routing routings[] = {{kSrcLfo1, 0.9f}, {kSrcModWheel, 0.2f}, {kSrcLfo1, 0.7f}};
    struct Case {
        int param, curve, destination;
    };
    for (const Case& c : {Case{kCutoff1Param, 2, 45}, Case{kVolumeParam, 0, 145}}) {
        // All three slots are rewritten on every pass, with source 0 for those past count, so no
        // routing is left over from the previous case.
        for (int count = 1; count <= 3; ++count) {
            for (int s = 0; s < 3; ++s)
                route(s, s < count ? routings[s].source : 0, c.destination, routings[s].amount);
            matrix.rebuild();
            std::vector<float> want(n, 0.0f);
            for (int s = 0; s < count; ++s) {
                const float* src = routings[s].source == kSrcLfo1 ? lfo.buffer.data() : wheel.buffer.data();
                // The reference applies the same mapping as the slots, so 0.9 enters the curve as
                // 0.8 and 0.7 as 0.4.
                const float amount = ModuleMatrix::curveValue(c.curve, 2.0f * routings[s].amount - 1.0f);
                for (int i = 0; i < n; ++i)
                    want[static_cast<size_t>(i)] += amount * src[i];
            }
            const float* unclamped = matrix.modulateBufferUnclamped(c.param, base.data(), n, 2);
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE(same(unclamped[i], want[static_cast<size_t>(i)] + base[static_cast<size_t>(i)]))
                    << c.param << " " << i;
            // std::clamp returns a NaN unchanged, as both of its comparisons are false, and the
            // matrix has to do the same.
            const float* clamped = matrix.modulateBuffer(c.param, base.data(), n, 2);
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE(same(clamped[i], std::clamp(want[static_cast<size_t>(i)] + base[static_cast<size_t>(i)], 0.0f, 1.0f)))
                    << c.param << " " << i;
        }
    }
}

TEST(ModulationCodes, Names) {
    EXPECT_STREQ(modSourceName(kSrcModWheel), "ModWheel");
    EXPECT_STREQ(modSourceName(kSrcConstant50), "Constant_50%");
    EXPECT_STREQ(modDestinationName(1), "Osc1_Amp");
    EXPECT_STREQ(modDestinationName(44), "Osc4_filter_input");
    EXPECT_STREQ(modDestinationName(159), "Slot2_Amount1");
    EXPECT_STREQ(modDestinationName(229), "All_LFO_Rate");
    // 229 is still a named destination, while the next index falls back to "off".
    EXPECT_STREQ(modDestinationName(230), "off");
}

} // namespace
} // namespace orvik
