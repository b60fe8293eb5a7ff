/*
 * Feeds menu strings to parseMenuString() and checks the entry tree, the item numbers and the
 * value map that come back. In these strings a space closes an item, "_" shows as a space, "#"
 * opens a submenu, "@" closes it, a lone "-" is a separator and ":N" ties a value to an item.
 * Builders and constants supply the longer texts, panelMenus() pairs texts with expected counts
 * and titles, and one parameterised test walks each menu. The single tests after it cover the
 * value map, submenu structure and malformed or cut-off text.
 */
#include "editor/MenuString.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace orvik {
namespace {

using Entry = MenuStringEntry;

// Lists the 128 MIDI notes from C-1 to G9. Note 69 gives names[9] and 69 / 12 - 1 = 4, so A4. The
// 18 TABs after each B stand in front of the next octave's C, and the parser must keep them out of
// its title.
std::string noteNamesWithTabs() {
    static const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    std::string text;
    for (int note = 0; note < 128; ++note) {
        text += std::string(names[note % 12]) + std::to_string(note / 12 - 1) + " ";
        if (note % 12 == 11)
            text += std::string(18, '\t');
    }
    return text;
}

// Import, the 128 notes and the 8 frequencies take item numbers, 1 + 128 + 8 = 137: Import is 0,
// the notes are 1 to 128 and the frequencies 129 to 136. The "@" in front of Remove_scale comes
// while no submenu is open, and the tests expect an empty submenu without toggleStyle from it.
std::string microtuningMenu() {
    return "#Select_scale @Import_(.scl) @Remove_scale @#Reference_note " + noteNamesWithTabs() +
           "@#A4_frequency 432_Hz 434_Hz 436_Hz 438_Hz 440_Hz 442_Hz 444_Hz 446_Hz @";
}

// Separators stand both between top-level entries and inside GUI_Options, 4 + 2 = 6. Numbers run
// on through the submenu: its first theme is 4, 100% is 13 and Undo after it is 14.
std::string mainMenu() {
    return "About Check_for_Update Orvik_Web_Site - Reset_MIDI_Learn_Table - #GUI_Options Original_Theme "
           "Dark_Theme Legacy_Theme Light_Gray_Theme Navy_Gray_Theme - Hide_Performance_Section "
           "Show_Performance_Section - 200% 150% 100% @- Undo - #Click_Removal Off On @";
}

// The matrix target list: every destination code once, grouped in submenus, each
// submenu opener after a run of TABs.
std::string targetMenu() {
    // Codes must cover 0 to 229 without a gap or repeat, while item numbers follow the order of
    // the text. The two soon part: All_Osc_Pitch has code 228 but is item 5.
    std::string s = "off:0 - ";
    // Writes one submenu. The space after each item closes it; the "@" has none behind it, so the
    // next text follows directly.
    auto sub = [&s](const std::string& title, const std::vector<std::pair<std::string, int>>& items) {
        s += "\t\t\t#" + title + " ";
        for (const auto& [name, value] : items)
            s += name + ":" + std::to_string(value) + " ";
        s += "@";
    };
    sub("OscMixer", {{"Osc1_Amp", 1}, {"Osc2_Amp", 2}, {"Osc3_Amp", 3}, {"Osc4_Amp", 4}});
    s += "- All_Osc_Pitch:228 ";
    const char* oscItems[] = {"_Pitch", "_CtrlA", "_CtrlB", "_Phase", "_Wave", "_WTMix",
                              "_Detune", "_Density", "_Wide", "_Pan", "_filter_input"};
    for (int n = 1; n <= 4; ++n) {
        const int v = 5 + 10 * (n - 1);
        // Osc1 has codes 5 to 14 and Osc4 has 35 to 44, but the wave code breaks the run: it is
        // the fifth item and takes 223 + n, so 224 to 227. The items after it go on with v + 4.
        // The order must match oscItems, since the two arrays are joined by index.
        const int values[] = {v, v + 1, v + 2, v + 3, 223 + n, v + 4, v + 5, v + 6, v + 7, v + 8, v + 9};
        std::vector<std::pair<std::string, int>> items;
        for (int k = 0; k < 11; ++k)
            items.emplace_back("Osc" + std::to_string(n) + oscItems[k], values[k]);
        sub("Osc" + std::to_string(n), items);
    }
    s += "- ";
    sub("Filter", {{"Cutoff_1", 45}, {"Reso_1", 46}, {"Cutoff_2", 47}, {"Reso_2", 48}, {"Filt_Balance", 49}});
    s += "- ";
    const char* envItems[] = {"_Att", "_Dec", "_Sus", "_Slt", "_Sll", "_Rel", "_Amt1", "_Amt2"};
    for (int n = 1; n <= 4; ++n) {
        std::vector<std::pair<std::string, int>> items;
        // Eight codes per envelope: Env1 has 50 to 57 and Env4 ends at 81, just before the LFO
        // codes start at 82.
        for (int k = 0; k < 8; ++k)
            items.emplace_back("Env" + std::to_string(n) + envItems[k], 50 + 8 * (n - 1) + k);
        sub("Env" + std::to_string(n), items);
    }
    s += "- All_LFO_Rate:229 ";
    const char* lfoItems[] = {"_Rate", "_Sym", "_Phase", "_Form", "_Amp", "_Amt1", "_Amt2"};
    for (int n = 1; n <= 4; ++n) {
        std::vector<std::pair<std::string, int>> items;
        for (int k = 0; k < 7; ++k)
            items.emplace_back("LFO" + std::to_string(n) + lfoItems[k], 82 + 7 * (n - 1) + k);
        sub("LFO" + std::to_string(n), items);
    }
    s += "- ";
    sub("Shaper", {{"Shp_Drive", 110}, {"Shp_Bit", 111}, {"Shp_S.Rate", 112}, {"Shp_HiCut", 113},
                   {"Shp_LowCut", 114}, {"Shp_DryWet", 115}});
    sub("Phaser", {{"Phs_Freq", 116}, {"Phs_F.Back", 117}, {"Phs_Spread", 118}, {"Phs_Rate", 119},
                   {"Phs_Depth", 120}, {"Phs_DryWet", 121}});
    sub("Chorus", {{"Chr_Delay", 122}, {"Chr_FBack", 123}, {"Chr_Rate", 124}, {"Chr_Depth", 125},
                   {"Chr_Wide", 126}, {"Chr_HiCut", 127}, {"Chr_LowCut", 128}, {"Chr_DryWet", 129}});
    sub("Delay", {{"Del_DelayL", 130}, {"Del_DelayR", 131}, {"Del_F.Back", 132}, {"Del_Color", 133},
                  {"Del_Wide", 134}, {"Del_Modulate", 135}, {"Del_Rate", 136}, {"Del_DryWet", 137}});
    sub("Reverb", {{"Rev_Predelay", 138}, {"Rev_Decay", 139}, {"Rev_Damp", 140}, {"Rev_Color", 141},
                   {"Rev_Wide", 142}, {"Rev_DryWet", 143}});
    s += "- ";
    sub("MasterOut", {{"X-Comp", 144}, {"Main_Volume", 145}, {"EQ_Low_Freq", 146}, {"EQ_Low_Q", 147},
                      {"EQ_Low_Level", 148}, {"EQ_Mid_Freq", 149}, {"EQ_Mid_Q", 150}, {"EQ_Mid_Level", 151},
                      {"EQ_Hi_Freq", 152}, {"EQ_Hi_Q", 153}, {"EQ_Hi_Level", 154}});
    s += "- ";
    for (int n = 1; n <= 15; ++n) {
        std::vector<std::pair<std::string, int>> items;
        // Slot 1 has 155 to 158 and slot 15 has 211 to 214, so the Arp codes go on at 215.
        for (int k = 0; k < 4; ++k)
            items.emplace_back("Slot" + std::to_string(n) + "_Amount" + std::to_string(k + 1), 155 + 4 * (n - 1) + k);
        sub("Slot" + std::to_string(n), items);
    }
    s += "- ";
    sub("Arp", {{"Gate", 215}, {"Swing", 216}});
    // Codes 222 and 223 come before the macro codes 217 to 220 in the text, so here too the item
    // order is not the code order.
    sub("Stepper", {{"Stepper1_Rate", 222}, {"Stepper2_Rate", 223}});
    s += "- ";
    sub("Macro", {{"Mod1", 217}, {"Mod2", 218}, {"Mod3", 219}, {"Mod4", 220}});
    sub("Other", {{"Glide", 221}});
    return s;
}

// Random_Unipolar has value 30 but is item 16, so values 16 to 29 each sit one item later than
// their number. From 31 on, value and item number agree again.
const std::string kSourceWithValues =
    "off:0 - Osc1:1 Osc2:2 Osc3:3 Osc4:4 - Env1:5 Env2:6 Env3:7 Env4:8 - LFO1:9 LFO2:10 LFO3:11 LFO4:12 "
    "Velocity:13 KeyFollow:14 Random_Bipolar:15 Random_Unipolar:30 - PitchWheel:16 ModWheel:17 Aftertouch:18 "
    "FootPedal:19 Breath:20 Expression:21 Sustain:22 - Stepper1:23 Stepper2:24 ArpStep:25 - Mod1:26 Mod2:27 "
    "Mod3:28 Mod4:29 - Constant_10%:31 Constant_50%:32 ";
const std::string kWaves =
    "Sin Tri TriSine Para_1 Para_2 Para_3 Para_4 - Bass_1 Bass_2 Bass_3 Bass_4 - Piano_A1 Piano_A2 Piano_A3 "
    "Piano_A4 - Violin_1 Violin_2 Violin_3 Oboe Sitar Bayan_1 Bayan_2 - Guitar_1 Guitar_2 Guitar_3 - Organ_1 "
    "Organ_2 Organ_3 - Brass_1 Brass_2 - Vocal_1 Vocal_2 Vocal_3 Vocal_4 Vocal_5 Vocal_6 - Robo_1 Robo_2 Robo_3 - "
    "Synth_1 Synth_2 Synth_3 - Inter_1 Inter_2 - FM_1 FM_2 FM_3 - Alarm_1 Alarm_2 ";
const std::string kLfoWaves =
    "Sin Tri Sqr S&H S&G - TriSine Para_1 Para_2 Para_3 Para_4 - Bass_1 Bass_2 Bass_3 Bass_4 Piano_A1 Piano_A2 "
    "Piano_A3 Piano_A4 - Violin_1 Violin_2 Violin_3 Oboe Sitar Bayan_1 Bayan_2 - Guitar_1 Guitar_2 Guitar_3 "
    "Organ_1 Organ_2 Organ_3 - Brass_1 Brass_2 - Vocal_1 Vocal_2 Vocal_3 Vocal_4 Vocal_5 Vocal_6 - Robo_1 Robo_2 "
    "Robo_3 - Synth_1 Synth_2 Synth_3 - Inter_1 Inter_2 - FM_1 FM_2 FM_3 - Alarm_1 Alarm_2 ";
const std::string kDivisions =
    "16/1 8/1 4/1 2/1 1/1 3/4 2/3 1/2 3/8 1/3 1/4 3/16 1/6 1/8 3/32 1/12 1/16 3/64 1/24 1/32 1/64 ";

// One menu text with what parsing it must give. items and separators count both levels, while
// topLevel counts the entries outside submenus, whatever their kind. For the main menu these are
// 17, 6 and 11.
struct MenuCase {
    const char* name;
    std::string text;
    int32_t items;
    std::size_t topLevel;
    int separators;
    int submenus;
    std::vector<std::pair<int32_t, std::string>> titles; // item number -> shown title
    std::size_t values = 0;                              // ":N" entries in the value map
};

// The counts check each other: in the target menu 3 plain items, 39 submenus and 10 separators
// make 52 top-level entries. A case with no titles still has its counts and numbering checked.
std::vector<MenuCase> panelMenus() {
    return {
        {"context", "#GUI_Scale 200% 150% 100% @- Stuck_Notes_Off ", 4, 3, 1, 1,
         {{0, "200%"}, {2, "100%"}, {3, "Stuck Notes Off"}}},
        {"main", mainMenu(), 17, 11, 6, 2,
         {{0, "About"}, {3, "Reset MIDI Learn Table"}, {4, "Original Theme"}, {13, "100%"}, {14, "Undo"}, {16, "On"}}},
        {"voice mode",
         "mono_1_-_Portamento_Retrig mono_2_-_Legato_Retrig mono_3_-_Portamento_Flow mono_4_-_Legato_Flow "
         "poly_1_-_Portamento poly_2_-_Legato ",
         6, 6, 0, 0, {{0, "mono 1 - Portamento Retrig"}, {5, "poly 2 - Legato"}}},
        {"polyphony", "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 ", 16, 16, 0, 0, {{0, "01"}, {15, "16"}}},
        {"osc type", "Classic Noise FM AMSync SawPwm HardFM Vowel ", 7, 7, 0, 0, {{6, "Vowel"}}},
        {"osc wave", kWaves, 49, 61, 12, 0, {{0, "Sin"}, {7, "Bass 1"}, {48, "Alarm 2"}}},
        {"unison", "1_Voice 2_Voices 3_Voices 4_Voices 5_Voices 6_Voices 7_Voices 8_Voices 9_Voices ", 9, 9, 0, 0,
         {{8, "9 Voices"}}},
        {"chord",
         "1_Octave 2_Octave 3_Octave Major3rd Minor3rd Major7th Dom7th Min-Maj7th Minor7th Minor9th Major9th Dom9th "
         "Half-Dim7th Dim7th Sus2 Sus4 Perfect5th Perfect4th ",
         18, 18, 0, 0, {{7, "Min-Maj7th"}, {17, "Perfect4th"}}},
        {"filter type", "off veroziza zadiv razeroz dizeroz combo shaper ", 7, 7, 0, 0, {{6, "shaper"}}},
        {"bend range",
         "00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 "
         "35 36 ",
         37, 37, 0, 0, {{12, "12"}}},
        {"source 1", kSourceWithValues, 33, 40, 7, 0,
         {{0, "off"}, {16, "Random Unipolar"}, {17, "PitchWheel"}, {32, "Constant 50%"}}, 33},
        {"source 2",
         "off - Osc1 Osc2 Osc3 Osc4 - Env1 Env2 Env3 Env4 - LFO1 LFO2 LFO3 LFO4 Velocity KeyFollow Random_Bipolar "
         "Random_Unipolar - PitchWheel ModWheel Aftertouch FootPedal Breath Expression Sustain - Stepper1 Stepper2 "
         "ArpStep - Mod1 Mod2 Mod3 Mod4 - Constant_10% Constant_50% ",
         33, 40, 7, 0, {{16, "Random Unipolar"}}},
        {"target", targetMenu(), 230, 52, 10, 39,
         {{0, "off"}, {1, "Osc1 Amp"}, {5, "All Osc Pitch"}, {16, "Osc1 filter input"}, {229, "Glide"}}, 230},
        {"lfo time", kDivisions, 21, 21, 0, 0, {{0, "16/1"}, {20, "1/64"}}},
        {"lfo wave", kLfoWaves, 52, 63, 11, 0, {{3, "S&H"}, {5, "TriSine"}, {51, "Alarm 2"}}},
        {"stepper mode", "free sync spos ", 3, 3, 0, 0, {{2, "spos"}}},
        {"steps", "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 ", 16, 16, 0, 0, {}},
        {"arp mode", "Up Down Up/Down Up/Down2 Down/Up Down/Up2 Random Ordered Step Chord ", 10, 10, 0, 0,
         {{9, "Chord"}}},
        {"arp velocity", "Key Hold Step Step+Key Step+Hold ", 5, 5, 0, 0, {{4, "Step+Hold"}}},
        {"arp octaves", "01 02 03 04 ", 4, 4, 0, 0, {{3, "04"}}},
        {"arp wrap", "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 no ", 17, 17, 0, 0, {{16, "no"}}},
        {"microtuning", microtuningMenu(), 137, 5, 0, 4, {{0, "Import (.scl)"}, {1, "C-1"}, {70, "A4"}, {128, "G9"},
                                                         {129, "432 Hz"}, {133, "440 Hz"}, {136, "446 Hz"}}},
        {"shaper", "soft warm hard clip tube1 tube2 tube3 fbtri fbsin flt+dcm dcm ", 11, 11, 0, 0, {{9, "flt+dcm"}}},
        {"phaser", "1_stage 2_stages 3_stages 4_stages 5_stages 6_stages vowelLow vowelMid vowelHi ", 9, 9, 0, 0,
         {{0, "1 stage"}}},
        {"chorus", "01 02 03 04 05 06 J8 ", 7, 7, 0, 0, {{6, "J8"}}},
        {"reverb", "plate_1 plate_2 hall sparkles ambience dmension aura ", 7, 7, 0, 0, {{6, "aura"}}},
    };
}

class PanelMenuStrings : public ::testing::TestWithParam<MenuCase> {};

// Collects the items of both levels into one list, so that an item's place in it must equal its
// number and the titles and values can be checked by index.
TEST_P(PanelMenuStrings, ParseIntoNumberedItemsAcrossOneLevelOfSubmenus) {
    const MenuCase& c = GetParam();
    ItemRemap valueToItem;
    const ParsedMenuString menu = parseMenuString(c.text, &valueToItem);
    EXPECT_EQ(menu.itemCount, c.items);
    EXPECT_EQ(menu.entries.size(), c.topLevel);

    // Walk as a menu does: numbers run 0, 1, 2 ... over the items in order; separators
    // and submenu titles take none.
    std::vector<const Entry*> items;
    int separators = 0, submenus = 0;
    // Checks the title rules for an entry of whatever kind, then counts separators and keeps a
    // pointer to each item. The pointers lead into menu.entries, so menu must stay alive and
    // unchanged until the last check.
    auto visit = [&](const Entry& e) {
        EXPECT_LE(e.title.size(), Entry::kMaxTitleLength) << e.title;
        EXPECT_EQ(e.title.find_first_of("_\t"), std::string::npos) << e.title;
        if (e.kind == Entry::Kind::Separator)
            ++separators;
        else if (e.kind == Entry::Kind::Item)
            items.push_back(&e);
    };
    for (const Entry& e : menu.entries) {
        visit(e);
        if (e.kind == Entry::Kind::Submenu) {
            ++submenus;
            EXPECT_EQ(e.number, -1);
            for (const Entry& sub : e.items) {
                EXPECT_NE(sub.kind, Entry::Kind::Submenu);
                visit(sub);
            }
        }
    }
    EXPECT_EQ(separators, c.separators);
    EXPECT_EQ(submenus, c.submenus);
    // Stops on a wrong count, because items.at() below would throw on a list that is too short.
    ASSERT_EQ(items.size(), size_t(c.items));
    for (std::size_t i = 0; i < items.size(); ++i)
        ASSERT_EQ(items[i]->number, int32_t(i));
    for (const auto& [number, title] : c.titles)
        EXPECT_EQ(items.at(number)->title, title) << number;

    // A menu without ":N" must leave the map empty, which is why values defaults to 0.
    EXPECT_EQ(valueToItem.size(), c.values);
    // The map leads from a value to an item number, and that item must hold the same value. In
    // source 1, value 16 leads to item 17, PitchWheel, whose own value is 16.
    for (const auto& [value, number] : valueToItem) {
        EXPECT_TRUE(items.at(number)->hasValue);
        EXPECT_EQ(items.at(number)->value, value);
    }
}

INSTANTIATE_TEST_SUITE_P(Menus, PanelMenuStrings, ::testing::ValuesIn(panelMenus()),
                         [](const ::testing::TestParamInfo<MenuCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names and needs them unique, so "source 1" becomes "source_1".
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

TEST(MenuStringTest, SourceValuesMapToTheirItems) {
    ItemRemap valueToItem;
    parseMenuString(kSourceWithValues, &valueToItem);
    for (int v = 0; v <= 15; ++v)
        EXPECT_EQ(valueToItem.at(v), v);
    EXPECT_EQ(valueToItem.at(30), 16);
    EXPECT_EQ(valueToItem.at(16), 17);
    EXPECT_EQ(valueToItem.at(32), 32);
}

TEST(MenuStringTest, TargetValuesCoverEveryDestinationOnce) {
    ItemRemap valueToItem;
    parseMenuString(targetMenu(), &valueToItem);
    // 230 different integer keys running from 0 to 229 leave no room for a gap, so the size and
    // the two ends prove the whole range. The ASSERT keeps begin() from being read on an empty
    // map.
    ASSERT_EQ(valueToItem.size(), 230u);
    EXPECT_EQ(valueToItem.begin()->first, 0);
    EXPECT_EQ(valueToItem.rbegin()->first, 229);
    EXPECT_EQ(valueToItem.at(228), 5);
}

TEST(MenuStringTest, StructureOfSubmenusAndSeparators) {
    const ParsedMenuString context = parseMenuString("#GUI_Scale 200% 150% 100% @- Stuck_Notes_Off ");
    ASSERT_EQ(context.entries.size(), 3u);
    EXPECT_EQ(context.entries[0].kind, Entry::Kind::Submenu);
    EXPECT_EQ(context.entries[0].title, "GUI Scale");
    EXPECT_TRUE(context.entries[0].toggleStyle);
    EXPECT_EQ(context.entries[0].items.size(), 3u);
    EXPECT_EQ(context.entries[1].kind, Entry::Kind::Separator);
    // The submenu used 0, 1 and 2, and the separator took no number.
    EXPECT_EQ(context.entries[2].number, 3);

    const ParsedMenuString tuning = parseMenuString(microtuningMenu());
    ASSERT_EQ(tuning.entries.size(), 5u);
    const bool toggles[] = {true, false, false, true, true};
    const std::size_t sizes[] = {0, 0, 0, 128, 8};
    const char* titles[] = {"Select scale", "Import (.scl)", "Remove scale", "Reference note", "A4 frequency"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tuning.entries[i].title, titles[i]);
        // Import is a plain item, so just its title is compared and its places in toggles and
        // sizes go unread.
        if (i == 1)
            continue;
        EXPECT_EQ(tuning.entries[i].kind, Entry::Kind::Submenu) << i;
        EXPECT_EQ(tuning.entries[i].toggleStyle, toggles[i]) << i;
        EXPECT_EQ(tuning.entries[i].items.size(), sizes[i]) << i;
    }
    // This index counts within the submenu, so A4 is at 69, while its number across the whole menu
    // is 70 because Import took 0.
    EXPECT_EQ(tuning.entries[3].items[69].title, "A4");
}

TEST(MenuStringTest, EdgeCasesOfItemsAndValues) {
    struct Case {
        const char* text;
        int32_t items;
        std::vector<std::string> titles;
    };
    // TABs on either side of a name vanish, and the long name is cut after "goes", at 31
    // characters.
    const Case cases[] = {
        {"01 02 03 04 ", 4, {"01", "02", "03", "04"}},
        {"01 02 03 04", 3, {"01", "02", "03"}}, // the last item is never closed
        {"", 0, {}},
        {"\ta\t \tb ", 2, {"a", "b"}},
        {"#S c d @e ", 3, {"c", "d", "e"}}, // after a submenu of two the next top-level item is 2
        {"x:5 y:abc z:-3 ", 3, {"x", "y", "z"}},
        {"#Open a b ", 2, {"a", "b"}}, // a submenu without "@" still shows its items
        {"a_very_long_item_name_that_goes_on_and_on ", 1, {"a very long item name that goes"}},
    };
    for (const Case& c : cases) {
        ItemRemap valueToItem;
        const ParsedMenuString menu = parseMenuString(c.text, &valueToItem);
        EXPECT_EQ(menu.itemCount, c.items) << c.text;
        std::vector<std::string> titles;
        for (const Entry& e : menu.entries) {
            // Flattens both levels in menu order, leaving out top-level separators and the submenu
            // titles, so "#S c d @e " gives c, d and e without S.
            if (e.kind == Entry::Kind::Item)
                titles.push_back(e.title);
            for (const Entry& sub : e.items)
                titles.push_back(sub.title);
        }
        EXPECT_EQ(titles, c.titles) << c.text;
    }
    // Text after ":" that is not a number counts as 0, so y, item 1, is stored under 0. w would be
    // item 3, but x already holds 5, so 5 keeps leading to item 0.
    ItemRemap values;
    parseMenuString("x:5 y:abc z:-3 w:5 ", &values);
    EXPECT_EQ(values, (ItemRemap{{5, 0}, {0, 1}, {-3, 2}})) << "an existing value keeps its first item";
}

} // namespace
} // namespace orvik
