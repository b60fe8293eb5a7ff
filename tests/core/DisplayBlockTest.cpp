/*
 * Checks that capture copies step positions, routing flags and output levels from an engine into a
 * DisplayBlock, and that the silent flag zeroes the levels and nothing else.
 */
#include "core/queues/DisplayBlock.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

// The engine's display accessors, with values that tell the fields apart.
struct FakeEngine {
  int stepper1Position() { return 3; }
  int stepper2Position() { return 7; }
  int arpStepPosition() { return 11; }
  // Alternates, so indices 0 to 4 give 1, 0, 1, 0, 1 and a shifted index would show.
  int isModSourceRouted(int i) { return i % 2 == 0 ? 1 : 0; }
  float outputLevelLeft() { return 0.25f; }
  float outputLevelRight() { return 0.75f; }
};

TEST(DisplayBlock, CaptureCopiesStepsRoutingAndLevels) {
  float values[725] = {};
  for (bool silent : {false, true}) {
    DisplayBlock block;
    block.values = values;
    FakeEngine engine;
    block.capture(engine, silent);
    EXPECT_EQ(block.stepper1Step, 3);
    EXPECT_EQ(block.stepper2Step, 7);
    EXPECT_EQ(block.arpStep, 11);
    const int routed[5] = {1, 0, 1, 0, 1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(block.sourceRouted[i], routed[i]);
    EXPECT_EQ(block.levelLeft, silent ? 0.0f : 0.25f);
    EXPECT_EQ(block.levelRight, silent ? 0.0f : 0.75f);
    // Capture must leave the pointer set beforehand as it was.
    EXPECT_EQ(block.values, values);
  }
}

}  // namespace
}  // namespace orvik
