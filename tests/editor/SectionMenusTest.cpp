/*
 * Builds option menus from text strings, picks entries in them and checks the float that a section
 * derives from the choice. The fixture's section only records that float in `sent`, so a test
 * makes a menu, calls choose() and then reads the list. A value is an item number times
 * 0.001001001, after an optional remap from item to value. Entry positions count separators and
 * submenu titles while item numbers skip both, and many of the expected numbers rest on that
 * difference.
 */
#include "EditorTestSupport.h"

#include "platform/gui/menus/COptionMenu.h"

#include <string>

namespace orvik::test {
namespace {

// Counts what a panel would send for a menu choice.
class MenuSection : public Section {
public:
    using Section::Section;
    void valueChanged(vstgui::CControl* control) override {
        // The map is read at the moment of the choice, so a test may set it before or after
        // building the menu.
        sent.push_back(getOptionMenuValue(control->getTag(), itemToValue));
    }
    // Borrowed pointer: the map must outlive the choices made with it. Null sends the item number
    // itself.
    const ItemRemap* itemToValue = nullptr;
    std::vector<float> sent;
};

class SectionMenusTest : public EditorFixture {
protected:
    SectionMenusTest() {
        editor->preloadBitmaps(0, 1);
        section = new MenuSection(impl, 3, 50, vstgui::CRect(0, 0, 300, 200), nullptr, nullptr);
    }
    ~SectionMenusTest() override {
        // The section goes first, while the bitmaps loaded before it are still there.
        section->forget();
        editor->releaseBitmaps();
    }

    // A non-null `valueToItem` is filled from entries written as "name:number".
    vstgui::COptionMenu* menu(std::string_view text, bool checkMark = true, ItemRemap* valueToItem = nullptr) {
        return section->addOptionMenu(705, text, 0, 0, 1, 0, checkMark, valueToItem);
    }
    // Chooses entry `index` of the top-level entry `top` (its submenu when sub >= 0).
    static void choose(vstgui::COptionMenu* m, int32_t top, int32_t sub = -1) {
        // The call goes to the top-level menu even for a submenu entry; the first argument tells
        // which menu holds the entry.
        if (sub < 0)
            m->choose(m, top);
        else
            m->choose(m->getSubMenu(top), sub);
    }

    MenuSection* section = nullptr;
};

TEST_F(SectionMenusTest, MenuStringsBecomeEntriesSeparatorsAndStyledSubmenus) {
    vstgui::COptionMenu* m = menu("#GUI_Scale 200% 150% 100% @- Stuck_Notes_Off @Pages A B @");
    // The four are the GUI Scale submenu, the separator, Stuck Notes Off and the Pages submenu. A
    // space ends an entry, an underscore becomes a space in the title, and a lone @ closes a
    // submenu.
    ASSERT_EQ(m->getNbEntries(), 4);
    vstgui::COptionMenu* scale = m->getSubMenu(0);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(m->getEntry(0)->getTitle(), "GUI Scale");
    EXPECT_EQ(scale->getNbEntries(), 3);
    EXPECT_EQ(scale->getEntry(2)->getTitle(), "100%");
    EXPECT_EQ(scale->getStyle(), m->getStyle() | vstgui::kMultipleCheckStyle) << "opened with #: toggles";
    EXPECT_TRUE(m->getEntry(1)->isSeparator());
    EXPECT_EQ(m->getEntry(2)->getTitle(), "Stuck Notes Off");
    ASSERT_NE(m->getSubMenu(3), nullptr);
    EXPECT_EQ(m->getSubMenu(3)->getStyle(), m->getStyle()) << "opened with @: the menu's style";
    // Three scales, Stuck Notes Off, A and B make 6; the separator and the two submenu titles are
    // left out.
    EXPECT_EQ(m->getNbRealEntries(), 6);
}

TEST_F(SectionMenusTest, ChoicesAreNumberedAcrossOneSubmenuLevelWithoutSeparators) {
    struct Case {
        const char* text;
        int32_t top, sub;
        int32_t want;
    };
    // `top` is a position and `want` an item number. In "- a b c " the separator holds position 0,
    // so c is at position 3 but is item 2. In "x @S p - q @y " the items run x 0, p 1, q 2, y 3.
    const Case cases[] = {
        {"- a b c ", 3, -1, 2},                                   // third item after a separator
        {"a b @S c d e f @@T g h @", 3, 0, 6},                     // first of the second submenu: 2 + 4
        {"a b @S c d e f @@T g h @", 2, 3, 5},                     // last of the first submenu
        {"#GUI_Scale 200% 150% 100% @- Stuck_Notes_Off ", 2, -1, 3}, // the separator takes no number
        {"#GUI_Scale 200% 150% 100% @- Stuck_Notes_Off ", 0, 1, 1},
        {"x @S p - q @y ", 1, 2, 2},                              // separator inside a submenu skipped
        {"x @S p - q @y ", 2, -1, 3},
    };
    for (const Case& c : cases) {
        vstgui::COptionMenu* m = menu(c.text);
        section->sent.clear();
        choose(m, c.top, c.sub);
        ASSERT_EQ(section->sent.size(), 1u) << c.text;
        EXPECT_FLOAT_EQ(section->sent[0], static_cast<float>(c.want * 0.001001001)) << c.text;
        // The factor lies slightly above 999, which keeps the cut to an integer from falling one
        // short: 6 x 0.001001001 x 999.99 is about 6.006.
        EXPECT_EQ(static_cast<int32_t>(section->sent[0] * 999.99), c.want) << "the engine reads the number back";
    }
}

TEST_F(SectionMenusTest, ValueMapsTurnChoicesIntoTheirValues) {
    // Entry d is item 3 and stands for 228, so 228 x 0.001001001 = 0.228228 is sent.
    ItemRemap itemToValue{{3, 228}};
    section->itemToValue = &itemToValue;
    choose(menu("a b c d e "), 3);
    ASSERT_EQ(section->sent.size(), 1u);
    EXPECT_NEAR(section->sent[0], 0.228228, 1e-6);

    // The modulation sources: Random Unipolar is item 16 and stands for 30.
    section->sent.clear();
    ItemRemap valueToItem;
    vstgui::COptionMenu* sources = menu(
        "off:0 - Osc1:1 Osc2:2 Osc3:3 Osc4:4 - Env1:5 Env2:6 Env3:7 Env4:8 - LFO1:9 LFO2:10 LFO3:11 LFO4:12 "
        "Velocity:13 KeyFollow:14 Random_Bipolar:15 Random_Unipolar:30 - PitchWheel:16 ModWheel:17 ",
        true, &valueToItem);
    EXPECT_EQ(valueToItem.at(30), 16);
    // PitchWheel follows Random Unipolar, so it is item 17 although its value is 16.
    EXPECT_EQ(valueToItem.at(16), 17);
    // The menu reports value to item, but a choice needs item to value. Turning the map round
    // loses nothing, as no two values share an item.
    ItemRemap inverse;
    for (const auto& [value, item] : valueToItem)
        inverse[item] = value;
    section->itemToValue = &inverse;
    int32_t top = 0;
    // Searching by title avoids counting the separators: the entry sits at position 19, three more
    // than its item number.
    while (sources->getEntry(top)->getTitle() != "Random Unipolar")
        ++top;
    choose(sources, top);
    ASSERT_EQ(section->sent.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(section->sent[0] * 999.99), 30);
}

TEST_F(SectionMenusTest, NothingChosenCountsEveryItemAndAMissingMenuGivesZero) {
    // The count runs past a, b, c and d and ends at 4, one more than the last item number.
    EXPECT_FLOAT_EQ(Section::optionMenuValue(menu("a - b @S c d @")), static_cast<float>(4 * 0.001001001));
    EXPECT_EQ(section->getOptionMenuValue(99), 0.0f);
}

TEST_F(SectionMenusTest, CheckMenuItemMarksOneTopLevelEntryAndReturnsItsTitle) {
    vstgui::COptionMenu* m = menu("a - b c ", false);
    // A mark left from before, which checkMenuItem must clear when it marks another entry.
    m->getEntry(0)->setChecked(true);
    // The index is a position here, so 2 is b, after a and the separator.
    EXPECT_EQ(section->checkMenuItem(m, 2), "b");
    for (int32_t i = 0; i < m->getNbEntries(); ++i)
        EXPECT_EQ(m->getEntry(i)->isChecked(), i == 2) << i;
    // An index past the last entry gives an empty title and still clears the old mark.
    EXPECT_EQ(section->checkMenuItem(m, 9), "");
    for (int32_t i = 0; i < m->getNbEntries(); ++i)
        EXPECT_FALSE(m->getEntry(i)->isChecked()) << i;
}

TEST_F(SectionMenusTest, CheckStyleMarksTheChoiceAloneEvenInsideASubmenu) {
    vstgui::COptionMenu* m = menu("a b @S c d @e ");
    choose(m, 2, 1);
    EXPECT_TRUE(m->getSubMenu(2)->getEntry(1)->isChecked());
    EXPECT_FALSE(m->getEntry(0)->isChecked());
    choose(m, 3);
    EXPECT_TRUE(m->getEntry(3)->isChecked());
    EXPECT_FALSE(m->getSubMenu(2)->getEntry(1)->isChecked());

    // Setting a real-item number current marks the same entry a choice would.
    EXPECT_TRUE(m->setCurrent(2, false));
    EXPECT_TRUE(m->getSubMenu(2)->getEntry(0)->isChecked());
    EXPECT_FALSE(m->getEntry(3)->isChecked());
}

} // namespace
} // namespace orvik::test
