/*
 * Checks how preset values in 0..1 become the named, typed text properties of a sibling patch, and
 * how those texts are read back. The key tables come first: which keys are switches, which are
 * choices and how many items a key has. Export and import are then driven from case tables, one
 * conversion per row, with import writing into a plain array of 725 floats. The last tests join
 * both directions, so a change to the rounding or limits of one side shows up as a value that no
 * longer returns to itself.
 */
#include "presets/PatchParameterMapping.h"

#include "core/params/ParameterRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace orvik {
namespace {

// Distance between two neighbouring items of a list parameter: item k is stored as k/999, so item
// 3 is about 0.003003. Choices are scaled differently, as k/(n-1) over the full range, which puts
// item 4 of the nine in osc1_oct at 4/8 = 0.5.
constexpr float kItem = 1.0f / 999.0f;

TEST(PatchParameterMapping, TablesHoldTheirKeysAndEveryKeyIsAParameter) {
    EXPECT_EQ(voredavBooleanKeys().size(), 97u);
    EXPECT_EQ(voredavChoiceKeys().size(), 40u);
    EXPECT_EQ(voredavItemCounts().size(), 194u);
    for (const std::string& key : voredavBooleanKeys())
        EXPECT_GE(findParameterIndex(key), 0) << key;
    for (const std::string& key : voredavChoiceKeys()) {
        EXPECT_GE(findParameterIndex(key), 0) << key;
        EXPECT_EQ(voredavItemCounts().count(key), 1u) << "a choice key needs its item count: " << key;
    }
    // A key must not be both a switch and a counted key, since the two kinds are written and read
    // differently. Fewer than two items is ruled out because a choice is scaled by n-1, which
    // would be zero for a single item.
    for (const auto& [key, n] : voredavItemCounts()) {
        EXPECT_GE(findParameterIndex(key), 0) << key;
        EXPECT_EQ(voredavBooleanKeys().count(key), 0u) << key;
        EXPECT_GE(n, 2) << key;
    }
    // A few entries by value.
    const struct {
        const char* key;
        int n;
    } counts[] = {{"mode", 6},        {"poly", 16},          {"bend_dn", 37},    {"osc4_uoct", 18},
                  {"env3_slp_crv", 3}, {"env4_target2", 211}, {"lfo2_form", 52},  {"lfo3_target1", 221},
                  {"slot15_Trg4", 30}, {"stp2_stop", 16},     {"arp_wrap", 17},   {"arp_note16", 49},
                  {"rev_mode", 2},     {"pitch_fine", 129}};
    for (const auto& c : counts)
        EXPECT_EQ(voredavItemCounts().at(c.key), c.n) << c.key;
    for (const char* key : {"osc1_mute", "lfo4_mono", "stp2_hold16", "arp_hold1", "soft", "shp_hq"})
        EXPECT_EQ(voredavBooleanKeys().count(key), 1u) << key;
}

TEST(PatchParameterMapping, PropertyNamesFollowTheNameTable) {
    const struct {
        const char* key;
        const char* property;
    } names[] = {{"x-comp", "x_comp"},           {"velocity", "out_vel"}, {"flt_rout", "flt_routing"},
                 {"stp1_rep7", "stp1_repeat7"}, {"stp2_rep16", "stp2_repeat16"}, {"flt1_cut", "flt1_cut"},
                 {"mode", "mode"}};
    // Each pair is checked both ways, so a rename on one side alone fails. The last two rows are
    // keys that are not renamed and must map to themselves.
    for (const auto& n : names) {
        EXPECT_EQ(patchPropertyName(n.key), n.property);
        EXPECT_EQ(programKeyOfProperty(n.property), n.key);
    }
    // Program keys given as properties stay as they are.
    for (const char* key : {"x-comp", "velocity", "flt_rout", "stp1_rep3"})
        EXPECT_EQ(programKeyOfProperty(key), key);
}

TEST(PatchParameterMapping, ExportWritesEachKindOfValue) {
    // A switch counts as on even at 0.0001. A list item is not held to the item count on export,
    // so rev_mode writes 5 although it has 2 items. Plain values keep six significant digits,
    // which turns 0.123456789 into 0.123457.
    const struct {
        int index;
        const char* key;
        float value;
        // Value of the parameter that follows in the table. The filter type rows use it as the
        // filter's mode; the other rows leave it at 0.
        float next;
        const char* name;
        const char* type;
        const char* text;
    } cases[] = {
        {438, "osc1_mute", 0.0f, 0, "osc1_mute", "boolean", "false"},
        {438, "osc1_mute", 0.0001f, 0, "osc1_mute", "boolean", "true"},
        {25, "osc1_type", 3 * 0.001001001f, 0, "osc1_type", "number", "3"},
        {26, "osc1_oct", 0.5f, 0, "osc1_oct", "number", "4"},
        {279, "rev_mode", 5 * 0.001001001f, 0, "rev_mode", "number", "5"},
        {719, "pitch_fine", 0.5f, 0, "pitch_fine", "number", "64"},
        {103, "flt1_cut", 0.25f, 0, "flt1_cut", "number", "0.25"},
        {103, "flt1_cut", 1.0f, 0, "flt1_cut", "number", "1"},
        {103, "flt1_cut", 0.00001f, 0, "flt1_cut", "number", "1e-05"},
        {103, "flt1_cut", 0.001001001f, 0, "flt1_cut", "number", "0.001001"},
        {103, "flt1_cut", 0.123456789f, 0, "flt1_cut", "number", "0.123457"},
        {7, "x-comp", 0.5f, 0, "x_comp", "number", "0.5"},
        {101, "flt1_type", 4 * 0.001001001f, 5 * 0.001001001f, "flt1_type_mode", "number", "18"},
        {101, "flt1_type", 5 * 0.001001001f, 5 * 0.001001001f, "flt1_type_mode", "number", "22"},
        {105, "flt2_type", 6 * 0.001001001f, 4 * 0.001001001f, "flt2_type_mode", "number", "24"},
        {105, "flt2_type", 0.0f, 3 * 0.001001001f, "flt2_type_mode", "number", "0"},
        {101, "flt1_type", 1 * 0.001001001f, 0.0f, "flt1_type_mode", "number", "1"},
    };
    // The merged filter number counts through the modes of type 1, then type 2 and so on, with 4,
    // 4, 4, 6, 4 and 2 modes for types 1 to 6. Type 4 starts at 13, so its mode 5 gives 18. A mode
    // beyond the last one is lowered to it: type 5 starts at 19 and mode 5 counts as 3, giving 22.
    // Type 0 gives 0 whatever the mode is.
    for (const auto& c : cases) {
        const PatchProperty p = exportPatchProperty(c.index, c.key, c.value, c.next);
        EXPECT_EQ(p.name, c.name) << c.key << " " << c.value;
        EXPECT_EQ(p.type, c.type) << c.key << " " << c.value;
        EXPECT_EQ(p.text, c.text) << c.key << " " << c.value;
    }
}

TEST(PatchParameterMapping, ImportReadsEachKindOfValue) {
    // Only the exact text "true" switches on. Numbers are read from the front of the text, so
    // "0.5abc" is 0.5, and text without a finite number becomes 0. Indexes are limited to the last
    // item: "5" for rev_mode ends at item 1.
    const struct {
        int index;
        const char* key;
        const char* type;
        const char* text;
        float expected;
    } cases[] = {
        {438, "osc1_mute", "boolean", "true", 1.0f},
        {438, "osc1_mute", "boolean", "True", 0.0f},
        {438, "osc1_mute", "boolean", "1", 0.0f},
        {438, "osc1_mute", "boolean", "yes", 0.0f},
        {25, "osc1_type", "number", "3", 3 * kItem},
        {25, "osc1_type", "number", "10", 6 * kItem},
        {25, "osc1_type", "number", "-2", 0.0f},
        {26, "osc1_oct", "number", "4", 0.5f},
        {279, "rev_mode", "number", "5", 1 * kItem},
        {719, "pitch_fine", "number", "64", 0.5f},
        {103, "flt1_cut", "number", "0.5abc", 0.5f},
        {103, "flt1_cut", "number", "abc", 0.0f},
        {103, "flt1_cut", "number", "1.7", 1.0f},
        {103, "flt1_cut", "number", "-3", 0.0f},
        {103, "flt1_cut", "number", "", 0.0f},
        {103, "flt1_cut", "number", "+.25", 0.25f},
        {103, "flt1_cut", "number", "nan", 0.0f},
        {103, "flt1_cut", "number", "inf", 0.0f},
        {103, "flt1_cut", "number", "1e99", 1.0f},
    };
    for (const auto& c : cases) {
        float values[725] = {};
        // Starts away from the expected results, so a case expecting 0 proves that import wrote
        // the 0.
        values[c.index] = 0.75f;
        ASSERT_TRUE(importPatchProperty(c.key, c.index, c.type, c.text, values)) << c.key << " " << c.text;
        EXPECT_EQ(values[c.index], c.expected) << c.key << " " << c.type << " " << c.text;
    }
    // An unknown type is refused and the old value stays, unlike a bad number, which is accepted
    // as 0. The type names are case-sensitive.
    for (const char* type : {"", "string", "Number"}) {
        float values[725] = {};
        values[103] = 0.75f;
        EXPECT_FALSE(importPatchProperty("flt1_cut", 103, type, "0.5", values)) << type;
        EXPECT_EQ(values[103], 0.75f);
    }
}

TEST(PatchParameterMapping, MergedFilterPropertiesSplitIntoTypeAndMode) {
    // Import subtracts the start of the type's block: 18 lies in 13..18, so it is type 4, mode 5.
    // A fraction is dropped first, so 7.9 is read as 7, which is 5 + 2 or type 2, mode 2. Numbers
    // outside 0..24 reset both values to 0.
    const struct {
        const char* text;
        int type;
        int mode;
    } cases[] = {{"18", 4, 5}, {"7.9", 2, 2}, {"1", 1, 0}, {"4", 1, 3}, {"5", 2, 0}, {"12", 3, 3},
                 {"19", 5, 0}, {"22", 5, 3}, {"23", 6, 0}, {"24", 6, 1}, {"0", 0, 0}, {"25", 0, 0},
                 {"-1", 0, 0}};
    for (int index : {101, 105}) {
        for (const auto& c : cases) {
            float values[725] = {};
            values[index] = values[index + 1] = 0.5f;
            ASSERT_TRUE(importPatchProperty(index == 101 ? "flt1_type_mode" : "flt2_type_mode", index, "number",
                                            c.text, values));
            EXPECT_EQ(values[index], static_cast<float>(c.type) * kItem) << c.text;
            EXPECT_EQ(values[index + 1], static_cast<float>(c.mode) * kItem) << c.text;
            // And back: every combined index exports as itself.
            if (c.type != 0) {
                // Type 0 is skipped because 25 and -1 also land there and cannot come back as
                // themselves. stoi drops the fraction just as import does, so 7.9 is compared with
                // "7".
                EXPECT_EQ(exportPatchProperty(index, "", values[index], values[index + 1]).text,
                          std::to_string(std::stoi(c.text)))
                    << c.text;
            }
        }
    }
}

// A patch may give a list or choice value between two items ("0.5" for an item
// index). Stored as it reads (0.0005005), it would play as the item below but not
// be that item, and its export would read back as another value. It is taken to
// the item it stands for, so export and import round-trip.
TEST(PatchParameterMapping, ValuesBetweenItemsImportAsTheirItemAndRoundTrip) {
    // List indexes drop to the item below, so 0.7 gives 0, yet 2.9999 is near enough to count as
    // 3. Choices go to the nearest item, so 4.5 for osc1_oct gives 5.
    const struct {
        int index;
        const char* key;
        const char* text;
        const char* item; // the text the stored value exports as
    } cases[] = {
        {25, "osc1_type", "0.5", "0"},  {25, "osc1_type", "2.9999", "3"}, {25, "osc1_type", "6.5", "6"},
        {279, "rev_mode", "0.7", "0"},   {26, "osc1_oct", "4.5", "5"},     {26, "osc1_oct", "7.99", "8"},
        {719, "pitch_fine", "63.7", "64"}, {0, "mode", "5.5", "5"},
    };
    for (const auto& c : cases) {
        float values[725] = {};
        ASSERT_TRUE(importPatchProperty(c.key, c.index, "number", c.text, values));
        const float imported = values[c.index];
        const PatchProperty exported = exportPatchProperty(c.index, c.key, imported, 0.0f);
        EXPECT_EQ(exported.text, c.item) << c.key << " " << c.text;
        ASSERT_TRUE(importPatchProperty(c.key, c.index, "number", exported.text, values));
        EXPECT_EQ(values[c.index], imported) << c.key << " " << c.text << ": the round trip changed the value";
    }
}

} // namespace
} // namespace orvik
