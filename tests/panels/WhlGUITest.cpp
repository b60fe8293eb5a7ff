/*
 * Drives panel 32 from both ends: clicks, knob moves and menu picks must reach the parameters, and
 * values set by the host must show on the controls. The fixture builds the panel and attaches an
 * editor to the core before a test body runs, and the tests then look controls up by tag.
 * Parameters 2 and 3 belong to the bend menus, 4 and 6 to the buttons and 5 to the knob.
 */
#include "PanelTestSupport.h"

#include "editor/CSymbolDisplay.h"
#include "panels/WhlGUI.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/menus/COptionMenu.h"

#include <cstdio>

namespace orvik::test {
namespace {

// One menu step as a parameter value, about 1/999, so item 12 is stored as roughly 0.012012.
constexpr float kWhlItem = 0.001001001f;

class WhlGUITest : public PanelFixture {
protected:
    void SetUp() override {
        build();
        // The core tells an attached editor about the host's changes.
        panels->postToCore(FromUIMessage{FromUIMessage::EditorAttached, 0, 1.0});
        applyToCore();
    }
    WhlGUI* wheels() { return panel<WhlGUI>(32); }
    void clickOn(vstgui::CView* view) {
        vstgui::CPoint centre = view->getViewSize().getCenter();
        // The centre is relative to the parent view, while the click is given in frame
        // coordinates.
        view->localToFrame(centre);
        click(centre.x, centre.y);
    }
    std::string text(int32_t tag) { return wheels()->getSymbolDisplay(tag)->getText(); }
};

// Each control of the panel sets its own parameter, and a bend menu shows its pick.
TEST_F(WhlGUITest, ControlsSetTheirParameters) {
    ASSERT_NE(wheels(), nullptr);
    // The buttons flip their parameter whatever the sound started with.
    for (int32_t tag : {WhlGUI::kGlideLogButton, WhlGUI::kDriftButton}) {
        const int32_t index = tag == WhlGUI::kGlideLogButton ? 4 : 6;
        const float before = parameter(index);
        clickOn(wheels()->getOnOffButton(tag));
        EXPECT_FLOAT_EQ(parameter(index), before > 0.5f ? 0.0f : 1.0f) << index;
    }

    vstgui::CAnimKnob* knob = wheels()->getKnob(WhlGUI::kGlideKnob);
    // Setting the value does not notify the listener by itself; valueChanged does, so it has to
    // come second.
    knob->setValue(0.25f);
    knob->valueChanged();
    EXPECT_FLOAT_EQ(parameter(5), 0.25f);

    struct Pick {
        int32_t menu;
        int32_t text;
        int32_t item;
        int32_t index;
    };
    // The third pick takes the first menu back from 12 to 0, which covers the lowest item and its
    // leading zero.
    for (const Pick& pick : {Pick{WhlGUI::kBendUpMenu, WhlGUI::kBendUpText, 12, 2},
                             Pick{WhlGUI::kBendDownMenu, WhlGUI::kBendDownText, 36, 3},
                             Pick{WhlGUI::kBendUpMenu, WhlGUI::kBendUpText, 0, 2}}) {
        vstgui::COptionMenu* menu = wheels()->getOptionMenu(pick.menu);
        menu->choose(menu, pick.item);
        char expected[3];
        std::snprintf(expected, sizeof expected, "%02d", pick.item);
        EXPECT_EQ(text(pick.text), expected);
        // Truncation must give the item back: 12 * 0.001001001 * 999.99 is about 12.01, and 36
        // gives about 36.04.
        EXPECT_EQ(int(parameter(pick.index) * 999.99f), pick.item);
        EXPECT_NEAR(parameter(pick.index), pick.item * kWhlItem, 1e-6f);
    }
}

// A value the host sets shows on the panel's control; neighbours' parameters leave it alone.
TEST_F(WhlGUITest, HostValuesShowOnTheControls) {
    hostSets(2, 12 * kWhlItem);
    EXPECT_EQ(text(WhlGUI::kBendUpText), "12");
    EXPECT_TRUE(wheels()->getOptionMenu(WhlGUI::kBendUpMenu)->isCheckEntry(12));
    hostSets(3, 36 * kWhlItem);
    EXPECT_EQ(text(WhlGUI::kBendDownText), "36");
    hostSets(4, 1.0f);
    EXPECT_FLOAT_EQ(wheels()->getOnOffButton(WhlGUI::kGlideLogButton)->getValue(), 1.0f);
    hostSets(5, 0.7f);
    EXPECT_FLOAT_EQ(wheels()->getKnob(WhlGUI::kGlideKnob)->getValue(), 0.7f);
    hostSets(6, 1.0f);
    EXPECT_FLOAT_EQ(wheels()->getOnOffButton(WhlGUI::kDriftButton)->getValue(), 1.0f);

    // These indices lie just outside 2 to 6. Writing 0 would visibly change 12, 0.7 or 1 if the
    // panel took one of them for its own.
    for (int32_t foreign : {0, 1, 7, 8}) {
        wheels()->setParameterValue(foreign, 0.0f);
        EXPECT_EQ(text(WhlGUI::kBendUpText), "12") << foreign;
        EXPECT_FLOAT_EQ(wheels()->getKnob(WhlGUI::kGlideKnob)->getValue(), 0.7f) << foreign;
        EXPECT_FLOAT_EQ(wheels()->getOnOffButton(WhlGUI::kDriftButton)->getValue(), 1.0f) << foreign;
    }
}

// Both bend menus list 0 to 36 semitones as two-digit items.
TEST_F(WhlGUITest, BendMenusListThirtySevenRanges) {
    for (int32_t tag : {WhlGUI::kBendUpMenu, WhlGUI::kBendDownMenu}) {
        vstgui::COptionMenu* menu = wheels()->getOptionMenu(tag);
        ASSERT_EQ(menu->getNbRealEntries(), 37);
        EXPECT_EQ(menu->getEntry(0)->getTitle(), "00");
        EXPECT_EQ(menu->getEntry(36)->getTitle(), "36");
        // Thirteen per column spreads the 37 items over three columns of 13, 13 and 11.
        EXPECT_EQ(menu->getNbItemsPerColumn(), 13);
    }
}

} // namespace
} // namespace orvik::test
