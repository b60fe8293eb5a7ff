#include "FxTestSupport.h"

#include "panels/FxPage.h"

#include <string>

namespace orvik::test {
namespace {

class FxPagesTest : public FxPanelFixture {
protected:
    void SetUp() override { build(); }
    // The page of a slot made visible (the selector needs none).
    void showSlot(int32_t slot) {
        if (slot > kSelectorSlot)
            showEffectPage(slot - 26);
    }
};

// Every knob and button of the selector and the five pages sends its parameter when the
// user turns or presses it, and follows the host's value.
TEST_F(FxPagesTest, ControlsSendTheirParameterAndShowTheHostsValue) {
    struct Case {
        int32_t slot, tag, index;
    };
    const Case cases[] = {
        // power buttons
        {25, 0, 706}, {25, 1, 707}, {25, 2, 708}, {25, 3, 709}, {25, 4, 710},
        // shaper: drive, bit, sample rate, high cut, low cut, dry/wet, band, high quality
        {26, 0, 243}, {26, 1, 244}, {26, 2, 245}, {26, 3, 246}, {26, 4, 247}, {26, 5, 248},
        {26, 9, 242}, {26, 10, 249},
        // phaser: frequency, feedback, spread, depth (tag 3), rate (tag 4), dry/wet, pre
        {27, 0, 251}, {27, 1, 252}, {27, 2, 253}, {27, 3, 255}, {27, 4, 254}, {27, 5, 256}, {27, 7, 257},
        // chorus
        {28, 0, 258}, {28, 1, 260}, {28, 2, 261}, {28, 3, 262}, {28, 4, 263}, {28, 5, 264}, {28, 6, 265},
        {28, 7, 266},
        // delay: rate, feedback, width, modulation, color, dry/wet, ping-pong, sync
        {29, 2, 273}, {29, 3, 274}, {29, 4, 275}, {29, 5, 276}, {29, 6, 277}, {29, 7, 278}, {29, 8, 271},
        {29, 9, 272},
        // reverb: damping, width, decay, color, dry/wet, sync
        {30, 1, 283}, {30, 2, 284}, {30, 3, 285}, {30, 4, 286}, {30, 5, 287}, {30, 9, 280},
    };
    float input = 0.1f;
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        showSlot(c.slot);
        ASSERT_TRUE(section(c.slot)->isVisible());
        input = input > 0.85f ? 0.1f : input + 0.07f;
        checkControl(section(c.slot), c.tag, c.index, input, input);
    }
}

// A list parameter: the menu holds the items, a choice sends item / 999, the drag knob
// steps through the items, and the text shows the chosen item whichever way it was set.
TEST_F(FxPagesTest, ListsSendAndShowTheirItems) {
    struct Case {
        int32_t slot, menuTag, knobTag, displayTag, index, count;
        int32_t item;
        const char* title;
        const char* last;
    };
    const Case cases[] = {
        {26, 7, 6, 8, 241, 11, 9, "flt+dcm", "dcm"},
        {27, 8, 6, 9, 250, 9, 1, "2 stages", "vowelHi"},
        {28, 8, -1, 9, 259, 7, 6, "J8", "J8"},
        {30, 7, 6, 8, 279, 7, 5, "dmension", "aura"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        showSlot(c.slot);
        Section* s = section(c.slot);
        vstgui::COptionMenu* menu = s->getOptionMenu(c.menuTag);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getNbRealEntries(), c.count);

        // The list opens on a press left of the drag knob; the item is chosen in it.
        const vstgui::CRect menuRect = onWindow(menu);
        click(menuRect.left + 8, menuRect.getCenter().y);
        ASSERT_TRUE(menu->isPopupOpen());
        const vstgui::CPoint item = menu->getPopup()->entryRect(0, c.item).getCenter();
        click(item.x, item.y);
        EXPECT_FALSE(menu->isPopupOpen());
        EXPECT_NEAR(parameter(c.index), c.item * 0.001001001f, 1e-6);
        EXPECT_EQ(text(c.slot, c.displayTag), c.title);

        hostSets(c.index, 0.0f);
        EXPECT_EQ(text(c.slot, c.displayTag), menu->getEntry(0)->getTitle());
        hostSets(c.index, c.item * 0.001001001f);
        EXPECT_EQ(text(c.slot, c.displayTag), c.title);

        if (c.knobTag == -1) {
            EXPECT_EQ(s->getKnob(c.knobTag), nullptr);
            continue;
        }
        vstgui::CAnimKnob* knob = s->getKnob(c.knobTag);
        ASSERT_NE(knob, nullptr);
        EXPECT_NEAR(knob->getValue(), c.item * 1.001001f / c.count, 1e-4) << "the knob follows the item";
        turn(knob, 1.0f);
        EXPECT_NEAR(parameter(c.index), c.count * 0.001f, 1e-6);
        EXPECT_EQ(text(c.slot, c.displayTag), c.last);
    }
}

// The delay's time knobs and the reverb's pre-delay stand for the free time with sync off
// and for the tempo division with sync on, and show only the time they stand for.
TEST_F(FxPagesTest, SyncedTimeKnobsFollowTheirSyncButton) {
    struct Case {
        int32_t slot, tag, freeIndex, syncedIndex, syncIndex;
    };
    const Case cases[] = {{29, 0, 267, 269, 272}, {29, 1, 268, 270, 272}, {30, 0, 281, 282, 280}};
    constexpr float kDivisions = FxPage::kTempoDivisions;
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + " tag " + std::to_string(c.tag));
        showSlot(c.slot);
        Section* s = section(c.slot);
        vstgui::CAnimKnob* knob = s->getKnob(c.tag);
        vstgui::COnOffButton* sync = s->getOnOffButton(9);
        ASSERT_NE(knob, nullptr);
        ASSERT_NE(sync, nullptr);

        hostSets(c.syncIndex, 0.0f);
        hostSets(c.syncedIndex, 0.005005005f);
        hostSets(c.freeIndex, 0.4f);
        EXPECT_EQ(knob->getParameterIndex(), c.freeIndex);
        EXPECT_FLOAT_EQ(knob->getValue(), 0.4f);
        turn(knob, 0.6f);
        EXPECT_NEAR(parameter(c.freeIndex), 0.6f, 1e-4);

        // The user turns sync on: the knob moves to the division and sends divisions.
        clickOn(sync);
        EXPECT_FLOAT_EQ(parameter(c.syncIndex), 1.0f);
        EXPECT_EQ(knob->getParameterIndex(), c.syncedIndex);
        EXPECT_NEAR(knob->getValue(), 0.005005005f * 1000 / kDivisions, 1e-6);
        turn(knob, 1.0f);
        EXPECT_NEAR(parameter(c.syncedIndex), 0.021f, 1e-6) << "the 21st division";
        hostSets(c.freeIndex, 0.1f);
        EXPECT_FLOAT_EQ(knob->getValue(), 1.0f) << "a free time does not move a synced knob";
        hostSets(c.syncedIndex, 0.010010010f);
        EXPECT_NEAR(knob->getValue(), 0.01001001f * 1000 / kDivisions, 1e-6);

        // The host turns sync off: the knob shows the free time again.
        hostSets(c.syncIndex, 0.0f);
        EXPECT_EQ(knob->getParameterIndex(), c.freeIndex);
        EXPECT_FLOAT_EQ(knob->getValue(), 0.1f);
        EXPECT_NEAR(parameter(c.freeIndex), 0.1f, 1e-6);
    }
}

// After a build the time knobs show the time they stand for, whatever the order in which
// the editor refreshed the parameters.
TEST_F(FxPagesTest, BuildShowsTheTimeTheKnobStandsFor) {
    struct Case {
        int32_t slot, tag, freeIndex, syncedIndex, syncIndex;
        float sync;
    };
    const Case cases[] = {{29, 0, 267, 269, 272, 1.0f}, {29, 1, 268, 270, 272, 0.0f},
                          {30, 0, 281, 282, 280, 1.0f}, {30, 0, 281, 282, 280, 0.0f}};
    for (const Case& c : cases) {
        core->setParameter(c.syncIndex, c.sync, true, false);
        core->setParameter(c.freeIndex, 0.3f, true, false);
        core->setParameter(c.syncedIndex, 0.012012012f, true, false);
        build();
        vstgui::CAnimKnob* knob = section(c.slot)->getKnob(c.tag);
        ASSERT_NE(knob, nullptr);
        const bool synced = c.sync > 0.5f;
        EXPECT_EQ(knob->getParameterIndex(), synced ? c.syncedIndex : c.freeIndex);
        EXPECT_NEAR(knob->getValue(), synced ? 0.012012012f * 1000 / FxPage::kTempoDivisions : 0.3f, 1e-6);
    }
}

} // namespace
} // namespace orvik::test
