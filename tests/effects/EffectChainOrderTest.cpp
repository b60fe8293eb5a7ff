#include "engine/APlugin.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

TEST(EffectChainOrder, PhaserAndReverbPositionsFollowTheirParameters) {
    APlugin engine;
    EXPECT_FALSE(engine.phaserFirst());
    EXPECT_FALSE(engine.reverbEarly());

    struct Case {
        int index;
        float value;
        bool phaserFirst, reverbEarly;
    };
    const Case cases[] = {
        {257, 0.0f, false, false},
        {257, 0.001f, true, false},        // any value above 0 puts the phaser first
        {279, 4 * 0.001001001f, true, false}, // "ambience" stays after the delay
        {279, 5 * 0.001001001f, true, true},  // "dmension" moves before the compressor
        {279, 6 * 0.001001001f, true, true},  // "aura" too
        {279, 0.0f, true, false},
        {257, 0.0f, false, false},
    };
    for (const auto& c : cases) {
        engine.setParameter(c.index, c.value);
        EXPECT_EQ(engine.phaserFirst(), c.phaserFirst) << c.index << " = " << c.value;
        EXPECT_EQ(engine.reverbEarly(), c.reverbEarly) << c.index << " = " << c.value;
    }
}

} // namespace
} // namespace orvik
