/*
 * Drives the filter panel in both directions: simulated knob moves, clicks and menu picks must
 * reach the right parameter of the core, and values set as the host must reach the knobs, buttons,
 * texts and menus. The fixture builds the panels, attaches the editor and keeps a pointer to the
 * filter panel that the tests work through. The tests also cover the dependency of the mode list
 * on the filter type, where a stored mode can lie outside the current type's list. Within a test,
 * parameter state carries over from one table row to the next, so the order of rows matters.
 */
#include "MtxTestSupport.h"

#include "editor/CSymbolDisplay.h"
#include "editor/MenuString.h"
#include "panels/FltGUI.h"
#include "platform/gui/controls/CAnimKnob.h"
#include "platform/gui/controls/COnOffButton.h"

#include <string>
#include <vector>

namespace orvik::test {
namespace {

constexpr int32_t kSlot = 7;

// The order in SetUp matters: the panel can be looked up only after build(), and the core reports
// host changes only to an attached editor, which hostSets() relies on. A failed ASSERT in SetUp
// keeps the test body from running with a null panel.
class FltGUITest : public PanelFixture {
protected:
    void SetUp() override {
        build();
        attachEditor(*core);
        flt = panel<FltGUI>(kSlot);
        ASSERT_NE(flt, nullptr);
    }
    std::string text(int32_t tag) { return flt->getSymbolDisplay(tag)->getText(); }
    // Reads the titles from the live menu, so the result reflects the type set at the time of the
    // call.
    std::vector<std::string> items(int32_t menuTag) {
        std::vector<std::string> titles;
        vstgui::COptionMenu* menu = flt->getOptionMenu(menuTag);
        for (int32_t i = 0; i < menu->getNbEntries(); ++i)
            titles.push_back(menu->getEntry(i)->getTitle());
        return titles;
    }
    // Parses the panel's own mode string for a type, bypassing the menu, to give the list that
    // items() should return.
    static std::vector<std::string> modeTitles(int32_t type) {
        std::vector<std::string> titles;
        for (const MenuStringEntry& entry : parseMenuString(FltGUI::modeMenuOf(type)).entries)
            titles.push_back(entry.title);
        return titles;
    }

    // Looked up once per test; a test that calls build() again would have to fetch it anew.
    FltGUI* flt = nullptr;
};

enum class Input { Knob, Click, Menu };

TEST_F(FltGUITest, ControlsSendTheirParameters) {
    // Menus and drag areas encode an item differently: a menu pick sends listValue(item), about
    // item / 999, while a drag area sends count x position / 1000. Type drag 0.5 thus gives 7 x
    // 0.5 / 1000 = 0.0035. The mode drag areas scale by six whatever the type: after that drag the
    // type is item 3 with four modes, yet 0.5 still sends 0.003.
    struct Case {
        int32_t tag;
        Input input;
        float amount; // knob value, or menu item
        int32_t index;
        float expected;
    };
    // In order: the mode menus of filter 2 have items once its type is set.
    const Case cases[] = {
        {FltGUI::kCutoff1, Input::Knob, 0.25f, 103, 0.25f},
        {FltGUI::kResonance1, Input::Knob, 0.4f, 104, 0.4f},
        {FltGUI::kCutoff2, Input::Knob, 0.6f, 107, 0.6f},
        {FltGUI::kResonance2, Input::Knob, 0.7f, 108, 0.7f},
        {FltGUI::kBalance, Input::Knob, 0.3f, 111, 0.3f},
        {FltGUI::kKeyTrack, Input::Knob, 0.8f, 112, 0.8f},
        {FltGUI::kRouting, Input::Click, 0, 109, 1.0f},
        {FltGUI::kLink, Input::Click, 0, 110, 1.0f},
        {FltGUI::kTypeMenu1, Input::Menu, 4, 101, listValue(4)},
        {FltGUI::kModeMenu1, Input::Menu, 5, 102, listValue(5)},
        {FltGUI::kTypeDrag1, Input::Knob, 0.5f, 101, 0.0035f},
        {FltGUI::kModeDrag1, Input::Knob, 0.5f, 102, 0.003f},
        {FltGUI::kTypeMenu2, Input::Menu, 2, 105, listValue(2)},
        {FltGUI::kModeMenu2, Input::Menu, 3, 106, listValue(3)},
        {FltGUI::kTypeDrag2, Input::Knob, 1.0f, 105, 0.007f},
        {FltGUI::kModeDrag2, Input::Knob, 1.0f, 106, 0.006f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        switch (c.input) {
        case Input::Knob:
            moveControl(flt->getKnob(c.tag), c.amount);
            break;
        // Each button is clicked once, so the expected 1.0 also requires that it starts at 0.
        case Input::Click: {
            const vstgui::CPoint at = windowCentre(flt->getOnOffButton(c.tag));
            click(at.x, at.y);
            break;
        }
        case Input::Menu:
            pickEntry(flt->getOptionMenu(c.tag), static_cast<int32_t>(c.amount));
            break;
        }
        // The tolerance is tight enough to tell a menu's 3 / 999 = 0.003003 from a drag area's
        // 0.003.
        EXPECT_NEAR(parameter(c.index), c.expected, 1e-6f);
    }
}

TEST_F(FltGUITest, HostValuesShowOnTheControls) {
    struct Case {
        int32_t index;
        float value;
        int32_t tag;  // knob or button, or the text display
        float shown;  // the control's value
        const char* text;
    };
    // Each type row comes before its mode row because the mode text is looked up in the current
    // type's list: "HP2" is item 2 of razeroz.
    const Case cases[] = {
        {103, 0.3f, FltGUI::kCutoff1, 0.3f, nullptr},
        {104, 0.35f, FltGUI::kResonance1, 0.35f, nullptr},
        {107, 0.45f, FltGUI::kCutoff2, 0.45f, nullptr},
        {108, 0.55f, FltGUI::kResonance2, 0.55f, nullptr},
        {111, 0.65f, FltGUI::kBalance, 0.65f, nullptr},
        {112, 0.75f, FltGUI::kKeyTrack, 0.75f, nullptr},
        {109, 1.0f, FltGUI::kRouting, 1.0f, nullptr},
        {110, 1.0f, FltGUI::kLink, 1.0f, nullptr},
        {101, listValue(3), FltGUI::kTypeText1, 0, "razeroz"},
        {102, listValue(2), FltGUI::kModeText1, 0, "HP2"},
        {105, listValue(5), FltGUI::kTypeText2, 0, "combo"},
        {106, listValue(1), FltGUI::kModeText2, 0, "Mono -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        hostSets(c.index, c.value);
        if (c.text) {
            EXPECT_EQ(text(c.tag), c.text);
            continue;
        }
        // The lookup by tag yields null when the tag belongs to no knob, which sends the two
        // button rows on to the second lookup.
        vstgui::CControl* control = flt->getKnob(c.tag);
        if (!control)
            control = flt->getOnOffButton(c.tag);
        ASSERT_NE(control, nullptr);
        EXPECT_NEAR(control->getValue(), c.shown, 1e-6f);
    }
    // The drag areas sit at index / count, and the type menu checks the shown type.
    EXPECT_NEAR(flt->getKnob(FltGUI::kTypeDrag1)->getValue(), 3.0f / 999 * 1000 / 7, 1e-5f);
    // Divided by six although the type set above, combo, has only four modes.
    EXPECT_NEAR(flt->getKnob(FltGUI::kModeDrag2)->getValue(), 1.0f / 999 * 1000 / 6, 1e-5f);
    EXPECT_EQ(flt->getOptionMenu(FltGUI::kTypeMenu1)->getCurrent()->getTitle(), "razeroz");
}

// Each type offers its own modes in both filters; the mode text shows the first.
TEST_F(FltGUITest, ModeMenusFollowTheType) {
    struct Filter {
        int32_t typeIndex, modeIndex, modeMenu, typeText, modeText;
    };
    const Filter filters[] = {{101, 102, FltGUI::kModeMenu1, FltGUI::kTypeText1, FltGUI::kModeText1},
                              {105, 106, FltGUI::kModeMenu2, FltGUI::kTypeText2, FltGUI::kModeText2}};
    const char* typeNames[] = {"off", "veroziza", "zadiv", "razeroz", "dizeroz", "combo", "shaper"};
    // Literal counts are needed beside the modeTitles() comparison: the expected titles come from
    // the panel's own strings, so a mode lost there would go unnoticed otherwise.
    const std::size_t counts[] = {0, 4, 4, 4, 6, 4, 2};
    for (const Filter& f : filters) {
        // With the mode at item 0 the text must be the first title of each list, or empty for
        // "off", as the type changes.
        hostSets(f.modeIndex, 0.0f);
        for (int32_t type = 0; type < FltGUI::kTypeCount; ++type) {
            SCOPED_TRACE(typeNames[type]);
            hostSets(f.typeIndex, listValue(type));
            const std::vector<std::string> modes = items(f.modeMenu);
            EXPECT_EQ(modes.size(), counts[type]);
            EXPECT_EQ(modes, modeTitles(type));
            EXPECT_EQ(text(f.typeText), typeNames[type]);
            EXPECT_EQ(text(f.modeText), modes.empty() ? "" : modes.front());
        }
    }
    // A type outside the range yields an empty list.
    EXPECT_EQ(modeTitles(99), std::vector<std::string>{});
}

TEST_F(FltGUITest, ModesBeyondTheTypesListShowNothing) {
    // "off" has no modes, whatever the mode value.
    hostSets(101, listValue(0));
    hostSets(102, listValue(3));
    EXPECT_TRUE(items(FltGUI::kModeMenu1).empty());
    EXPECT_EQ(text(FltGUI::kModeText1), "");

    // The sixth mode of dizeroz is kept when the type changes to one with four modes.
    hostSets(101, listValue(4));
    hostSets(102, listValue(5));
    EXPECT_EQ(text(FltGUI::kModeText1), "BlackBP4");
    // Picked through the menu rather than set by the host, to show that the user's choice of type
    // leaves the mode parameter alone. Item 5 is then past the four modes of veroziza, so the text
    // is empty.
    pickEntry(flt->getOptionMenu(FltGUI::kTypeMenu1), 1);
    EXPECT_NEAR(parameter(101), listValue(1), 1e-7f);
    EXPECT_NEAR(parameter(102), listValue(5), 1e-7f);
    EXPECT_EQ(items(FltGUI::kModeMenu1).size(), 4u);
    EXPECT_EQ(text(FltGUI::kModeText1), "");

    // The type drag area's far end is the last type.
    moveControl(flt->getKnob(FltGUI::kTypeDrag1), 1.0f);
    // The far end sends 7 x 1.0 / 1000 = 0.007. Scaling by 999.99 gives 6.99993, which truncates
    // to 6, the last valid index; a factor of 1000 could reach 7.
    EXPECT_EQ(static_cast<int32_t>(parameter(101) * 999.99f), 6);
    EXPECT_EQ(text(FltGUI::kTypeText1), "shaper");
    EXPECT_EQ(items(FltGUI::kModeMenu1), modeTitles(6));
}

// Compares the mutexes by address. The null checks come first because a null and a non-null
// pointer would also count as different.
TEST_F(FltGUITest, EachModeMenuHasItsOwnLock) {
    Mutex* first = flt->getOptionMenu(FltGUI::kModeMenu1)->getMenuLock();
    Mutex* second = flt->getOptionMenu(FltGUI::kModeMenu2)->getMenuLock();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(flt->getOptionMenu(FltGUI::kTypeMenu1)->getMenuLock(), nullptr);
}

} // namespace
} // namespace orvik::test
