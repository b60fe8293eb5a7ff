/*
 * Checks the modulation source and target menu strings and the maps between menu item numbers and
 * engine codes. shapeOf flattens a parsed menu into counts and one list of titles, running
 * straight on from top-level items into submenus. A title's index in that list is therefore its
 * item number, which the last test feeds to itemToValue to reach the code. The tests share no
 * state and can run in any order.
 */
#include "panels/ModulationMenus.h"

#include "editor/MenuString.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <set>
#include <string>
#include <vector>

namespace orvik {
namespace {

using Entry = MenuStringEntry;

struct MenuShape {
    int topLevelItems = 0;
    int separators = 0;
    int submenus = 0;
    std::vector<std::string> titles; // every item in number order
};

// Submenu items are numbered where their submenu stands; separators and submenu titles take no
// number. An item, a separator and a submenu of two would give items 0, 1 and 2.
MenuShape shapeOf(const ParsedMenuString& parsed) {
    MenuShape shape;
    auto addItem = [&shape](const Entry& item) {
        // The list's size before the push is the number due next, so a gap, a repeat or a wrong
        // order fails here.
        EXPECT_EQ(item.number, static_cast<int32_t>(shape.titles.size())) << item.title;
        shape.titles.push_back(item.title);
    };
    for (const Entry& entry : parsed.entries) {
        switch (entry.kind) {
        case Entry::Kind::Separator:
            ++shape.separators;
            break;
        case Entry::Kind::Item:
            ++shape.topLevelItems;
            addItem(entry);
            break;
        case Entry::Kind::Submenu:
            ++shape.submenus;
            for (const Entry& item : entry.items) {
                EXPECT_EQ(item.kind, Entry::Kind::Item) << entry.title;
                addItem(item);
            }
            break;
        }
    }
    return shape;
}

TEST(ModulationMenusTest, CountsOfTheSourceAndTargetMenus) {
    struct Case {
        std::string_view text;
        int items, topLevelItems, separators, submenus;
    };
    // After the text come items, topLevelItems, separators and submenus. Of the target menu's 230
    // items 3 stand at top level, which leaves 227 spread over the 39 submenus.
    const Case cases[] = {
        {kModulationSourceMenu, 33, 33, 7, 0},
        {kModulationSourceNamesMenu, 33, 33, 7, 0},
        {kModulationTargetMenu, 230, 3, 10, 39},
    };
    for (const Case& c : cases) {
        const ParsedMenuString parsed = parseMenuString(c.text);
        const MenuShape shape = shapeOf(parsed);
        EXPECT_EQ(parsed.itemCount, c.items);
        EXPECT_EQ(static_cast<int>(shape.titles.size()), c.items);
        EXPECT_EQ(shape.topLevelItems, c.topLevelItems);
        EXPECT_EQ(shape.separators, c.separators);
        EXPECT_EQ(shape.submenus, c.submenus);
    }
}

TEST(ModulationMenusTest, SecondSourceListsTheFirstSourcesItemsInOrder) {
    EXPECT_EQ(shapeOf(parseMenuString(kModulationSourceNamesMenu)).titles,
              shapeOf(parseMenuString(kModulationSourceMenu)).titles);
    // An empty remap shows that the text gives no codes of its own, so item n has to mean the same
    // source in both menus.
    ItemRemap none;
    parseMenuString(kModulationSourceNamesMenu, &none);
    EXPECT_TRUE(none.empty());
}

TEST(ModulationMenusTest, EveryCodeHasExactlyOneItem) {
    struct Case {
        const MenuValueMaps& maps;
        std::set<int> codes;
    };
    std::set<int> sourceCodes;
    for (int code = 0; code <= 32; ++code)
        sourceCodes.insert(code);
    std::set<int> targetCodes;
    for (int code = 0; code <= 229; ++code)
        targetCodes.insert(code);
    const Case cases[] = {{modulationSourceMaps(), sourceCodes}, {modulationTargetMaps(), targetCodes}};
    for (const Case& c : cases) {
        std::set<int> values;
        for (const auto& [item, value] : c.maps.itemToValue) {
            values.insert(value);
            EXPECT_EQ(c.maps.valueToItem.at(value), item);
        }
        // Equal sets show that no code is missing or extra. Equal sizes then rule out two items
        // sharing a code, which the set alone would hide.
        EXPECT_EQ(values, c.codes);
        EXPECT_EQ(c.maps.itemToValue.size(), c.codes.size());
    }
}

TEST(ModulationMenusTest, ItemsCarryTheEngineCodes) {
    const std::vector<std::string> sources = shapeOf(parseMenuString(kModulationSourceMenu)).titles;
    const std::vector<std::string> targets = shapeOf(parseMenuString(kModulationTargetMenu)).titles;
    struct Case {
        bool target;
        std::string title;
        int code;
    };
    const Case cases[] = {
        {false, "off", 0},          {false, "Random Unipolar", 30}, {false, "PitchWheel", 16},
        {false, "Constant 50%", 32}, {true, "off", 0},               {true, "Osc4 Amp", 4},
        {true, "All Osc Pitch", 228}, {true, "Osc1 Wave", 224},       {true, "Osc2 WTMix", 19},
        {true, "Osc4 filter input", 44}, {true, "Filt Balance", 49}, {true, "Env4 Amt2", 81},
        {true, "All LFO Rate", 229},  {true, "LFO3 Form", 99},        {true, "Shp S.Rate", 112},
        {true, "Del DryWet", 137},    {true, "X-Comp", 144},          {true, "EQ Hi Level", 154},
        {true, "Slot1 Amount1", 155}, {true, "Slot15 Amount4", 214},  {true, "Gate", 215},
        {true, "Stepper2 Rate", 223}, {true, "Mod1", 217},            {true, "Glide", 221},
    };
    for (const Case& c : cases) {
        const std::vector<std::string>& titles = c.target ? targets : sources;
        const MenuValueMaps& maps = c.target ? modulationTargetMaps() : modulationSourceMaps();
        const auto it = std::find(titles.begin(), titles.end(), c.title);
        // Stops before the subtraction, as the end iterator would give a number one past the last
        // item.
        ASSERT_NE(it, titles.end()) << c.title;
        // Position and code differ: Glide is the last of 230 titles, so its item number is 229,
        // yet its code is 221.
        const int item = static_cast<int>(it - titles.begin());
        EXPECT_EQ(maps.itemToValue.at(item), c.code) << c.title;
    }
    EXPECT_EQ(targets.back(), "Glide");
}

} // namespace
} // namespace orvik
