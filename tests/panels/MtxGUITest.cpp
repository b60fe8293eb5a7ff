/*
 * Tests the five matrix pages in both directions: slider moves and menu picks must reach the right
 * parameter, and host values must show on the right control. A control's tag becomes an offset
 * through offsetOfTag, and baseOf adds the start of the page's 30 parameters. Menu choices travel
 * as list values, the code times 0.001001001, and the read-out next to a menu shows the
 * parameter's own text. The fixture builds one window per test, so values set by one table row are
 * still there for the next.
 */
#include "MtxTestSupport.h"

#include "editor/CSymbolDisplay.h"
#include "editor/HighlightView.h"
#include "panels/MtxGUI.h"
#include "platform/gui/controls/CSlider.h"

#include <algorithm>
#include <set>
#include <string>

namespace orvik::test {
namespace {

// Matrix page j is slot 20 + j with its parameters from 288 + 30 j.
int32_t baseOf(int32_t slot) { return 288 + 30 * (slot - 20); }

class MtxGUITest : public PanelFixture {
protected:
    void SetUp() override {
        // The window has to exist before the editor is attached, and without the attach message
        // the core would not pass host changes on to the controls.
        build();
        attachEditor(*core);
    }
    MtxGUI* page(int32_t slot) {
        MtxGUI* p = panel<MtxGUI>(slot);
        // ASSERT_NE cannot be used in a function that returns a value, so this only records the
        // failure and callers test for null themselves before using the page.
        EXPECT_NE(p, nullptr) << slot;
        return p;
    }
    // A menu's text as the display's glyphs show it ("_" is a blank).
    static std::string shownText(MtxGUI* p, int32_t menuTag) {
        std::string text = p->getSymbolDisplay(menuTag + MtxGUI::kTextTagOffset)->getText();
        std::replace(text.begin(), text.end(), '_', ' ');
        return text;
    }
    // Picks the entry titled item at the top level, or inside the submenu titled submenu.
    static void pick(vstgui::COptionMenu* menu, const std::string& submenu, const std::string& item) {
        // Without a submenu title the item itself is looked up among the top-level entries.
        const std::string& top = submenu.empty() ? item : submenu;
        for (int32_t i = 0; i < menu->getNbEntries(); ++i) {
            if (menu->getEntry(i)->getTitle() != top)
                continue;
            if (submenu.empty())
                return pickEntry(menu, i);
            vstgui::COptionMenu* sub = menu->getEntry(i)->getSubmenu();
            for (int32_t k = 0; k < sub->getNbEntries(); ++k)
                if (sub->getEntry(k)->getTitle() == item)
                    return pickEntry(menu, i, k);
        }
        // Reached when the title is not found at either level. FAIL leaves only this helper, so
        // the caller's checks still run and fail as well.
        FAIL() << "no entry " << submenu << "/" << item;
    }
};

TEST_F(MtxGUITest, TagsAndParameterOffsetsAgree) {
    // Three groups of ten offsets hold four amounts each, and tags 0 to 11 number the amounts
    // straight through the groups.
    const int32_t amountOffsets[] = {2, 4, 6, 8, 12, 14, 16, 18, 22, 24, 26, 28};
    for (int32_t tag = 0; tag < 12; ++tag)
        EXPECT_EQ(MtxGUI::offsetOfTag(tag), amountOffsets[tag]) << tag;
    // The other six offsets of a group belong to menus. Tag 19 is (19 - 12) / 6 = 1 group on with
    // remainder 1, so its offset is 10 + 1 = 11.
    const int32_t menuOffsets[] = {0, 1, 3, 5, 7, 9};
    for (int32_t tag = 12; tag < 30; ++tag)
        EXPECT_EQ(MtxGUI::offsetOfTag(tag), 10 * ((tag - 12) / 6) + menuOffsets[(tag - 12) % 6]) << tag;
    for (int32_t tag : {-1, 30, 31, 48})
        EXPECT_EQ(MtxGUI::offsetOfTag(tag), -1) << tag;
    // Runs one step past both ends: a tag must exist for offsets 0 to 29 and for no others, and
    // must lead back to the same offset.
    for (int32_t offset = -1; offset <= 30; ++offset) {
        const int32_t tag = MtxGUI::tagOfOffset(offset);
        EXPECT_EQ(tag < 0, offset < 0 || offset >= 30) << offset;
        if (tag >= 0) {
            EXPECT_EQ(MtxGUI::offsetOfTag(tag), offset);
        }
    }
}

TEST_F(MtxGUITest, ControlsSendSourceAndTargetCodes) {
    struct Case {
        int32_t slot, tag;
        float amount; // slider value; -1 for a menu pick
        const char* submenu;
        const char* item;
        int32_t offset;
        float expected;
        const char* shown; // the parameter's own name for the pick
    };
    // The last two rows use the same menu, so "off" has to bring the parameter back from code 214
    // to 0 and cannot pass on an untouched value.
    const Case cases[] = {
        {20, 0, 0.3f, "", "", 2, 0.3f, nullptr},
        {20, 7, 0.9f, "", "", 18, 0.9f, nullptr},
        {22, 5, 0.1f, "", "", 14, 0.1f, nullptr},
        {24, 11, 0.6f, "", "", 28, 0.6f, nullptr},
        // The second source lists no codes, yet sends the code of its pick, not its position.
        {20, 12, -1, "", "Random Unipolar", 0, listValue(30), "Random Unipolar"},
        {21, 19, -1, "", "Random Unipolar", 11, listValue(30), "Random Unipolar"},
        {21, 25, -1, "", "PitchWheel", 21, listValue(16), "PitchWheel"},
        {23, 14, -1, "Osc1", "Osc1 Wave", 3, listValue(224), "Osc1 Wave"},
        {20, 29, -1, "", "All LFO Rate", 29, listValue(229), "AllLFO Rate"},
        {24, 26, -1, "Other", "Glide", 23, listValue(221), "Glide"},
        {22, 17, -1, "Slot15", "Slot15 Amount4", 9, listValue(214), "Slot15 Amt4"},
        {22, 17, -1, "", "off", 9, listValue(0), "off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slot) + "/" + std::to_string(c.tag));
        MtxGUI* p = page(c.slot);
        ASSERT_NE(p, nullptr);
        if (c.amount >= 0) {
            moveControl(p->getSlider(c.tag), c.amount);
        } else {
            pick(p->getOptionMenu(c.tag), c.submenu, c.item);
            // The read-out can be shorter than the menu title: picking "Slot15 Amount4" shows
            // "Slot15 Amt4".
            EXPECT_EQ(shownText(p, c.tag), c.shown);
        }
        // Codes lie about 0.001 apart, far more than the tolerance. Page 23, tag 14 writes
        // parameter 378 + 3 = 381 with 224 * 0.001001001, about 0.2242.
        EXPECT_NEAR(parameter(baseOf(c.slot) + c.offset), c.expected, 1e-7f);
    }
}

TEST_F(MtxGUITest, HostValuesShowOnTheControls) {
    // The first user slot starts with the mod wheel as its source.
    EXPECT_EQ(shownText(page(20), 12), "ModWheel");
    struct Case {
        int32_t slot, offset;
        float value;
        int32_t tag;
        const char* item; // the menu's checked entry; null for a slider
        const char* shown;
    };
    const Case cases[] = {
        {20, 4, 0.2f, 1, nullptr, nullptr},
        {23, 26, 0.95f, 10, nullptr, nullptr},
        {21, 1, listValue(30), 13, "Random Unipolar", "Random Unipolar"},
        {21, 10, listValue(16), 18, "PitchWheel", "PitchWheel"},
        {23, 3, listValue(224), 14, "Osc1 Wave", "Osc1 Wave"},
        {24, 29, listValue(228), 29, "All Osc Pitch", "AllOsc Pitch"},
        {22, 15, listValue(154), 21, "EQ Hi Level", "EQ Hi Level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slot) + "/" + std::to_string(c.offset));
        hostSets(baseOf(c.slot) + c.offset, c.value);
        MtxGUI* p = page(c.slot);
        ASSERT_NE(p, nullptr);
        if (!c.item) {
            EXPECT_NEAR(p->getSlider(c.tag)->getValue(), c.value, 1e-6f);
            continue;
        }
        EXPECT_EQ(shownText(p, c.tag), c.shown);
        // Stops the test here because the next line dereferences the current entry.
        ASSERT_NE(p->getOptionMenu(c.tag)->getCurrent(), nullptr);
        // The checked entry keeps the menu's title while the read-out uses the parameter's text,
        // hence two expected strings.
        EXPECT_EQ(p->getOptionMenu(c.tag)->getCurrent()->getTitle(), c.item);
    }
}

// Every page has 6 source menus of 33 items and 12 target menus of 230, each with a drop
// marker naming the parameter its menu sets.
TEST_F(MtxGUITest, MenusAndDropMarkersOfEveryPage) {
    for (int32_t slot = 20; slot <= 24; ++slot) {
        SCOPED_TRACE(slot);
        MtxGUI* p = page(slot);
        ASSERT_NE(p, nullptr);
        std::set<int32_t> sources, targets;
        for (int32_t tag = 12; tag < 30; ++tag) {
            vstgui::COptionMenu* menu = p->getOptionMenu(tag);
            ASSERT_NE(menu, nullptr);
            const bool source = MtxGUI::isSourceMenu(tag);
            int32_t submenus = 0;
            for (int32_t i = 0; i < menu->getNbEntries(); ++i)
                submenus += menu->getEntry(i)->getSubmenu() ? 1 : 0;
            // Separators and submenu titles count as entries here: 33 items and 7 separators make
            // 40; 3 items, 10 separators and 39 submenus make 52.
            EXPECT_EQ(menu->getNbEntries(), source ? 40 : 52) << tag;
            EXPECT_EQ(submenus, source ? 0 : 39) << tag;
            (source ? sources : targets).insert(baseOf(slot) + MtxGUI::offsetOfTag(tag));
        }
        std::set<int32_t> sourceMarkers, targetMarkers;
        // Markers are gathered by type, and sets make the order of the children irrelevant.
        p->forEachChild([&](vstgui::CView* view) {
            if (auto* marker = dynamic_cast<HighlightSrcView*>(view))
                sourceMarkers.insert(marker->getParameterIndex());
            else if (auto* marker = dynamic_cast<HighlightTrgView*>(view))
                targetMarkers.insert(marker->getParameterIndex());
        });
        // A set drops repeats, so these sizes prove that no two menus of a kind set the same
        // parameter.
        EXPECT_EQ(sources.size(), 6u);
        EXPECT_EQ(targets.size(), 12u);
        EXPECT_EQ(sourceMarkers, sources);
        EXPECT_EQ(targetMarkers, targets);
    }
}

} // namespace
} // namespace orvik::test
