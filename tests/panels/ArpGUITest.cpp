/*
 * Checks the arpeggiator panel in both directions: clicks and menu picks must arrive as parameter
 * values, and values set by the host must show on the controls and texts. Play positions take a
 * third path, from the display block through the idle tick to the lamps. The fixture finds the
 * panel by its slot, so a test calls show() before it touches a control. Most checks run from
 * tables of cases, and some tables depend on the order of their rows.
 */
#include "StepPanelTestSupport.h"

#include "editor/CSymbolDisplay.h"
#include "panels/ArpGUI.h"
#include "platform/gui/menus/COptionMenu.h"

namespace orvik::test {
namespace {

// First arpeggiator parameter. Offsets 8, 24 and 40 from here start the sixteen velocities, holds
// and notes, so the note of step 5 is 650 + 44.
constexpr int32_t kBase = 650;
// Parameter distance between neighbouring menu items, about 1/999: item 16 is expected as
// 0.016016.
constexpr float kItem = 0.001001001f;

// The arpeggiator page on screen: slot 19 is page 6 of the lower row B.
class ArpGUITest : public StepPanelFixture {
protected:
    void show(int32_t scale = 1, int32_t theme = 0) { showPages(0, 5, scale, theme); }
    // Looked up on every call, because show() may run again within a test and a stored pointer
    // could then be stale.
    ArpGUI* arp() { return panel<ArpGUI>(19); }
    // The base class name is required: this overload hides the inherited one, so an unqualified
    // call would not compile. The same holds for litLamps().
    void clickOn(int32_t tag, Spot at) { StepPanelFixture::clickOn(control(arp(), tag), at); }
    std::string noteShown(int32_t k) { return arp()->getSymbolDisplay(ArpGUI::kFirstNoteText + k)->getText(); }
    std::vector<int32_t> litLamps() { return StepPanelFixture::litLamps(arp(), ArpGUI::kFirstLamp); }
};

TEST_F(ArpGUITest, ControlsSendTheirParametersThroughTheWindow) {
    struct Case {
        const char* what;
        int32_t tag;
        Spot at;
        int32_t offset;
        float want;
    };
    const Case cases[] = {
        {"on", ArpGUI::kOn, kMiddle, 0, 1.f},
        {"gate length", ArpGUI::kGate, kTop, 1, 0.5f},
        {"swing, left end of the dial", ArpGUI::kSwing, kLeft, 3, 1.f / 6.f},
        {"velocity of step 1", ArpGUI::kFirstVelocity, kTop, 8, 0.5f},
        {"velocity of step 16", ArpGUI::kFirstVelocity + 15, kRight, 23, 5.f / 6.f},
        {"hold of step 9", ArpGUI::kFirstHold + 8, kMiddle, 32, 1.f},
        {"note of step 5", ArpGUI::kFirstNoteKnob + 4, kLeft, 44, 1.f / 6.f},
    };
    show();
    for (const Case& c : cases) {
        clickOn(c.tag, c.at);
        EXPECT_NEAR(parameter(kBase + c.offset), c.want, 1e-6) << c.what;
    }
    // The note text follows its drag area: trunc(48.99 / 6) - 24.
    EXPECT_EQ(noteShown(4), "-16");
}

TEST_F(ArpGUITest, MenusSendTheirItemAndShowItsTitle) {
    struct Case {
        int32_t tag;
        int32_t items;
        int32_t choice;
        int32_t offset;
        const char* text;
    };
    // The wrap menu comes twice, last item first, so that the pick of item 0 has to replace a
    // nonzero value.
    const Case cases[] = {
        {ArpGUI::kSpeedMenu, 21, 16, 2, "1/16"},    {ArpGUI::kModeMenu, 10, 3, 4, "Up/Down2"},
        {ArpGUI::kOctavesMenu, 4, 2, 5, "03"},      {ArpGUI::kVelocityMenu, 5, 4, 6, "Step+Hold"},
        {ArpGUI::kWrapMenu, 17, 16, 7, "no"},       {ArpGUI::kWrapMenu, 17, 0, 7, "01"},
    };
    show();
    for (const Case& c : cases) {
        vstgui::COptionMenu* menu = arp()->getOptionMenu(c.tag);
        ASSERT_EQ(menu->getNbEntries(), c.items) << c.text;
        menu->choose(menu, c.choice);
        EXPECT_NEAR(parameter(kBase + c.offset), c.choice * kItem, 1e-6) << c.text;
        // Relies on each read-out's tag being five above its menu's tag; renumbering either group
        // breaks this.
        EXPECT_EQ(arp()->getSymbolDisplay(c.tag + 5)->getText(), c.text);
    }
}

TEST_F(ArpGUITest, HostValuesShowOnTheirControls) {
    struct Case {
        int32_t offset;
        float value;
        int32_t tag;     // a knob or button showing the value; -1: none
        int32_t display; // a text showing it; -1: none
        const char* text;
    };
    const Case cases[] = {
        {0, 1.f, ArpGUI::kOn, -1, ""},
        {1, 0.3f, ArpGUI::kGate, -1, ""},
        {3, 0.7f, ArpGUI::kSwing, -1, ""},
        {8 + 6, 0.25f, ArpGUI::kFirstVelocity + 6, -1, ""},
        {24 + 15, 1.f, ArpGUI::kFirstHold + 15, -1, ""},
        {40 + 2, 0.f, ArpGUI::kFirstNoteKnob + 2, ArpGUI::kFirstNoteText + 2, "-24"},
        {40 + 3, 0.5f, ArpGUI::kFirstNoteKnob + 3, ArpGUI::kFirstNoteText + 3, "0"},
        {40 + 15, 1.f, ArpGUI::kFirstNoteKnob + 15, ArpGUI::kFirstNoteText + 15, "24"},
        {2, 10 * kItem, -1, ArpGUI::kSpeedText, "1/4"},
        {4, 9 * kItem, -1, ArpGUI::kModeText, "Chord"},
        {5, 3 * kItem, -1, ArpGUI::kOctavesText, "04"},
        {6, 2 * kItem, -1, ArpGUI::kVelocityText, "Step"},
        {7, 16 * kItem, -1, ArpGUI::kWrapText, "no"},
    };
    show();
    for (const Case& c : cases) {
        hostSets(kBase + c.offset, c.value);
        if (c.tag >= 0) {
            EXPECT_FLOAT_EQ(control(arp(), c.tag)->getValue(), c.value) << "offset " << c.offset;
        }
        if (c.display >= 0) {
            EXPECT_EQ(arp()->getSymbolDisplay(c.display)->getText(), c.text) << "offset " << c.offset;
        }
    }
}

TEST(ArpNoteText, SemitonesFromTheNoteValue) {
    // With trunc(value * 48.99) - 24, 0.48 gives 23 and so -1, while 0.49 gives 24.005 and so 0.
    // The factor stays below 49 so that 1.0 ends at 24, not 25.
    const std::pair<float, const char*> cases[] = {
        {0.f, "-24"}, {0.5f, "0"}, {1.f, "24"}, {0.48f, "-1"}, {0.49f, "0"}, {0.52f, "1"}, {0.97f, "23"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ArpGUI::noteText(value), text) << value;
}

// The engine's arpeggiator step reaches the lamps through the display block at the
// idle tick; positions outside the 16 steps change nothing.
TEST_F(ArpGUITest, PlayPositionsLightTheirLamps) {
    show();
    EXPECT_EQ(litLamps(), std::vector<int32_t>{0});
    DisplayBlock* block = core->getDisplayBlock();
    // Order matters: 16 and -1 must leave lamp 15 lit from the row before, and the last row shows
    // that valid positions still work afterwards.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {6, 6}, {15, 15}, {16, 15}, {-1, 15}, {1, 1}};
    for (const auto& [position, want] : cases) {
        block->arpStep = position;
        panels->onIdle();
        EXPECT_EQ(litLamps(), std::vector<int32_t>{want}) << position;
    }
    // The loop ended on position 1, so repeating it reports no change, while 2 does.
    EXPECT_FALSE(arp()->setPlayPosition(1));
    EXPECT_TRUE(arp()->setPlayPosition(2));
}

TEST_F(ArpGUITest, BuildsAndDrawsAtEveryScale) {
    for (int32_t scale : {1, 2, 3}) {
        show(scale, scale - 1);
        // Must stop the test here on null, since noteShown() dereferences the panel.
        ASSERT_NE(arp(), nullptr);
        EXPECT_EQ(noteShown(0), "0");
        keepRender("arpeggiator-scale" + std::to_string(scale));
    }
}

} // namespace
} // namespace orvik::test
