/*
 * Checks the shared lookup tables, and the functions that read them, against known entries and
 * worked values. The LFO, equalizer gain and filter tables are probed at both ends and near the
 * middle, so a shifted index shows up. wrappedRead takes a control from 0 to 1 and wrappedReadAt a
 * position counted in entries; out-of-range input to either is expected to give an end entry.
 */
#include "effects/EffectTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvik {
namespace {

TEST(EffectTables, LfoShapeEnds) {
    EXPECT_FLOAT_EQ(fxLfoShape(0.5f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(fxLfoShape(0.0f, 0.0f), 0.0f);
    // With 0.5 as second argument the result is the table value alone: 0.25 * 255 = 63.75, three
    // quarters of the way from entry 63 to entry 64, or 0.497. The triangle gives 0.5 at this
    // phase.
    EXPECT_NEAR(fxLfoShape(0.25f, 0.5f), 0.488f + 0.75f * (0.500f - 0.488f), 1e-6f);
    EXPECT_NEAR(fxLfoShape(0.25f, 0.0f), 0.5f, 1e-6f); // pure triangle
    for (int i = 0; i <= 100; ++i) {
        const float v = fxLfoShape(i / 100.0f, 0.3f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
}

TEST(EffectTables, LfoCosineTableRoundedToThreeDecimals) {
    EXPECT_EQ(fxLfoCosineTable[0], 0.0f);
    EXPECT_EQ(fxLfoCosineTable[127], 1.0f);
    EXPECT_EQ(fxLfoCosineTable[128], 1.0f);
    EXPECT_EQ(fxLfoCosineTable[129], 1.0f);
    EXPECT_EQ(fxLfoCosineTable[255], 0.0f);
    EXPECT_FLOAT_EQ(fxLfoCosineTable[63], 0.488f);
}

TEST(EffectTables, SineTableHoldsTwoCyclesThenAHalf) {
    const float* t = fxSineTable();
    EXPECT_NEAR(t[0], 0.0f, 1e-6f);
    EXPECT_NEAR(t[128], std::sin(-2.0 * std::numbers::pi + 128.0 * 4.0 * std::numbers::pi / 511.0), 1e-5);
    EXPECT_NEAR(t[511], 0.0f, 1e-5f);
    EXPECT_EQ(t[512], 0.0f);
    // The half cycle spans 511 steps, so its crest falls between entries 767 and 768, hence the
    // wider tolerance.
    EXPECT_NEAR(t[767], 1.0f, 1e-4f);
    EXPECT_NEAR(t[1023], 0.0f, 1e-5f);
    // One table for the process: every set-up call hands back the same values.
    FxCrusherState unit{7, 0.5f, -0.5f};
    // The call must also clear the unit, which is why it starts with non-zero values.
    initFxNoiseAndSineTable(unit);
    EXPECT_EQ(unit.counter, 0);
    EXPECT_EQ(unit.heldLeft, 0.0f);
    EXPECT_EQ(unit.heldRight, 0.0f);
    EXPECT_EQ(fxSineTable(), t);
}

TEST(EffectTables, WrappedReadBlendsAndStaysInside) {
    const std::array<float, 4> t = {1.0f, 2.0f, 4.0f, 8.0f};
    EXPECT_FLOAT_EQ(wrappedRead(t, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(wrappedRead(t, 0.5f), 3.0f); // halfway between entries 1 and 2
    EXPECT_FLOAT_EQ(wrappedRead(t, 1.0f), 8.0f); // last entry, weight 0 on entry 0
    EXPECT_FLOAT_EQ(wrappedRead(t, 2.0f), 8.0f);
    EXPECT_FLOAT_EQ(wrappedRead(t, -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(wrappedRead(t, std::nanf("")), 1.0f);
    // The argument is a position here, not a fraction: 2.25 gives 4 + 0.25 * (8 - 4) = 5.
    EXPECT_FLOAT_EQ(wrappedReadAt(t, 2.25f), 5.0f);
    EXPECT_FLOAT_EQ(wrappedReadAt(t, 99.0f), 8.0f);
}

TEST(EffectTables, EqualizerCentreControlIsZeroDb) {
    EXPECT_EQ(wrappedRead(eqGainTable, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(wrappedRead(eqGainTable, 1.0f), 20.0f);
    EXPECT_FLOAT_EQ(wrappedRead(eqGainTable, 0.0f), -20.0f);
    EXPECT_FLOAT_EQ(wrappedRead(eqQTable, 1.0f), 4.0f);
}

TEST(EffectTables, SvfCutoffTableFollowsNotes) {
    // Entry 63 is 440 Hz: 2 sin(pi 440 / 88200).
    EXPECT_NEAR(svfCutoffTable[63], 2.0 * std::sin(std::numbers::pi * 440.0 / 88200.0), 1e-6);
    EXPECT_FLOAT_EQ(svfCutoffTable[0], 0.000777f);
    EXPECT_FLOAT_EQ(svfCutoffTable[119], 0.738f);
    for (std::size_t i = 1; i < svfCutoffTable.size(); ++i)
        EXPECT_GT(svfCutoffTable[i], svfCutoffTable[i - 1]) << i;
}

} // namespace
} // namespace orvik
