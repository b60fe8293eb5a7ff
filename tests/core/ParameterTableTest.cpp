/*
 * Pins the parameter table as the contract with stored presets: the key and index of each
 * parameter, the kinds and item counts, selected defaults, and the words of the value lists. The
 * expected keys are generated block by block, separately from the table, and compared with it
 * index by index. Because stored numbers are positions in a list or on a scale, a moved key, a
 * longer list or an inserted item changes what an existing value means, and these tests then fail.
 * The registry is built once for the suite, so tests that format a record work on a copy.
 */
#include "core/params/ParameterRegistry.h"
#include "core/params/ParameterValueLists.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace orvik {
namespace {

// The key list in index order, spelt out block by block as preset files know it.
std::vector<std::string> expectedKeys() {
  std::vector<std::string> keys;
  auto add = [&](std::initializer_list<const char*> names) {
    for (const char* n : names) keys.emplace_back(n);
  };
  auto block = [&](const std::string& prefix, std::initializer_list<const char*> suffixes) {
    for (const char* s : suffixes) keys.push_back(prefix + s);
  };
  // Sixteen keys numbered from 1, so the key of step k lies k - 1 places after the start of the
  // block.
  auto steps = [&](const std::string& prefix) {
    for (int k = 1; k <= 16; ++k) keys.push_back(prefix + std::to_string(k));
  };
  // Indices 0 to 24. The order of the calls in this function defines the index of each key, so a
  // key can only be added where the table adds it too.
  add({"mode", "poly", "bend_up", "bend_dn", "glide_log", "glide", "drift", "x-comp", "velocity",
       "volume", "eq_band", "eq_power", "eq_low_frq", "eq_low_Q", "eq_low_lev", "eq_mid_frq",
       "eq_mid_Q", "eq_mid_lev", "eq_hi_frq", "eq_hi_Q", "eq_hi_lev", "mix_osc1", "mix_osc2",
       "mix_osc3", "mix_osc4"});
  // Four blocks of 19 keys from index 25 on. The wave key is at offset 7, which makes osc1_wave
  // index 32.
  for (int n = 1; n <= 4; ++n)
    block("osc" + std::to_string(n) + "_",
          {"type", "oct", "note", "fine", "ctrlA", "ctrlB", "phase", "wave", "wtmix", "udet", "uwid",
           "ucnt", "uoct", "uden", "pan", "ana", "inv", "key", "mixto"});
  // Indices 101 to 112.
  add({"flt1_type", "flt1_mode", "flt1_cut", "flt1_res", "flt2_type", "flt2_mode", "flt2_cut",
       "flt2_res", "flt_rout", "flt_link", "flt_balance", "flt_keytrack"});
  // Four blocks of 16 keys from index 113 on: env2_dec_crv is 113 + 16 + 7 = 136.
  for (int n = 1; n <= 4; ++n)
    block("env" + std::to_string(n) + "_",
          {"att", "dec", "sus", "slt", "sll", "rel", "att_crv", "dec_crv", "slp_crv", "rel_crv",
           "target1", "amt1", "vel1", "target2", "amt2", "vel2"});
  // The same block size from index 177 on: lfo4_morph is 177 + 3 * 16 + 5 = 230.
  for (int n = 1; n <= 4; ++n)
    block("lfo" + std::to_string(n) + "_",
          {"rate", "time", "sym", "sync", "mono", "morph", "phase", "form", "amp", "fadein",
           "target1", "amt1", "vel1", "target2", "amt2", "vel2"});
  // Indices 241 to 287.
  add({"shp_mode", "shp_band", "shp_drive", "shp_bit", "shp_sr", "shp_hicut", "shp_lowcut",
       "shp_wet", "shp_hq", "phs_stages", "phs_freq", "phs_fback", "phs_spread", "phs_rate",
       "phs_depth", "phs_wet", "phs_pre", "chr_delay", "chr_mode", "chr_fback", "chr_rate",
       "chr_depth", "chr_wide", "chr_hicut", "chr_lowcut", "chr_wet", "del_timeL", "del_timeR",
       "del_stimeL", "del_stimeR", "del_pingpong", "del_sync", "del_rate", "del_fback", "del_wide",
       "del_modulate", "del_color", "del_wet", "rev_mode", "rev_sync", "rev_pretime",
       "rev_pretimeS", "rev_damp", "rev_wide", "rev_decay", "rev_color", "rev_wet"});
  // Fifteen blocks of ten keys from index 288 on, so slot2_Src1 is 298.
  for (int n = 1; n <= 15; ++n)
    block("slot" + std::to_string(n) + "_",
          {"Src1", "Src2", "Amt1", "Trg1", "Amt2", "Trg2", "Amt3", "Trg3", "Amt4", "Trg4"});
  add({"osc1_mute", "osc2_mute", "osc3_mute", "osc4_mute"});
  // Each pass adds 5 * 16 + 8 + 16 = 104 keys. The first begins at 442, which puts stp2_start1 at
  // 546 and stp2_hold16 at 649.
  for (int s = 1; s <= 2; ++s) {
    const std::string p = "stp" + std::to_string(s) + "_";
    for (const char* array : {"start", "end", "crvX", "crvY", "rep"}) steps(p + array);
    block(p, {"rate", "time", "mode", "start", "stop", "mono", "rtrg", "loop"});
    // The hold steps come after the eight single keys, not with the other step arrays.
    steps(p + "hold");
  }
  add({"arp_on", "arp_length", "arp_speed", "arp_swing", "arp_mode", "arp_octave", "arp_velocity",
       "arp_wrap"});
  steps("arp_vel");
  steps("arp_hold");
  steps("arp_note");
  // The last 19 keys, indices 706 to 724.
  add({"shp_mute", "phs_mute", "chr_mute", "del_mute", "rev_mute", "warm", "boost", "soft", "macro1",
       "macro2", "macro3", "macro4", "pitch_shift", "pitch_fine", "bend_wheel", "mod_wheel",
       "anticlick", "osc_all_pt", "lfo_all_rt"});
  return keys;
}

class ParameterTableTest : public ::testing::Test {
protected:
  // Runs once for the suite, so a test that changed a record would pass the change on to the tests
  // after it.
  static void SetUpTestSuite() { buildParameterRegistry(records); }
  static ParameterInfo records[kParameterCount];
};
ParameterInfo ParameterTableTest::records[kParameterCount];

TEST_F(ParameterTableTest, KeysAreThePresetFileNamesInIndexOrderAndUnique) {
  const std::vector<std::string> expected = expectedKeys();
  // Stops the test on a wrong size, since the loop below uses the same index for both lists.
  ASSERT_EQ(expected.size(), 725u);
  std::set<std::string> unique;
  for (int i = 0; i < kParameterCount; ++i) {
    EXPECT_EQ(records[i].key, expected[static_cast<size_t>(i)]) << "index " << i;
    unique.insert(records[i].key);
    // The lookup by name must lead back to the same index, which also rules out an earlier
    // duplicate of the key.
    EXPECT_EQ(findParameterIndex(expected[static_cast<size_t>(i)]), i);
  }
  EXPECT_EQ(unique.size(), 725u);
  // The key of a record that was never configured must not be found as a parameter.
  EXPECT_EQ(findParameterIndex("undef"), -1);
  EXPECT_EQ(findParameterIndex(""), -1);
}

TEST_F(ParameterTableTest, KindsAndSwitchCount) {
  int continuous = 0, list1000 = 0, list0 = 0, switches = 0;
  for (int i = 0; i < kParameterCount; ++i) {
    const ParameterInfo& r = records[i];
    EXPECT_STREQ(r.displayName, "") << i;
    if (!r.isList()) {
      ++continuous;
      EXPECT_EQ(r.steps, 0);
      EXPECT_EQ(r.itemCount, 0);
    } else if (r.steps == 1000) {
      ++list1000;
    } else {
      EXPECT_EQ(r.steps, 0);
      ++list0;
    }
    // Compares the address of the list, not its words, so another list with two items does not
    // count as a switch.
    if (r.valueNames == kOnOffNames) ++switches;
  }
  // The three kinds add up to 426 + 158 + 141 = 725, so each record falls into exactly one of
  // them.
  EXPECT_EQ(continuous, 426);
  EXPECT_EQ(list1000, 158);
  EXPECT_EQ(list0, 141);
  EXPECT_EQ(switches, 97);
}

TEST_F(ParameterTableTest, ItemCountsOfTheLongLists) {
  // In lists without steps the count also sets the scale: item 4 of 9 is at 4/8, but with a tenth
  // item it would be at 4/9, and stored values would read differently.
  struct Case {
    int index;
    int items;
  } cases[] = {
      {0, 6},     {1, 16},    {2, 37},   {4, 2},    {10, 3},   {25, 7},   {26, 9},
      {27, 23},   {32, 49},   {36, 9},   {37, 18},  {101, 7},  {102, 6},  {109, 2},
      {119, 3},   {120, 3},   {123, 230}, {178, 21}, {184, 52}, {241, 11}, {250, 9},
      {259, 7},   {269, 21},  {279, 7},  {288, 33}, {524, 3},  {525, 16}, {654, 10},
      {655, 4},   {656, 5},   {657, 17}, {690, 49}, {718, 129}, {719, 199},
  };
  for (const Case& c : cases) EXPECT_EQ(records[c.index].itemCount, c.items) << "index " << c.index;
}

TEST_F(ParameterTableTest, DefaultsOfTheRegisteredRecords) {
  // The expected values follow from the kind of record. A list with 1000 steps has item/999, such
  // as 45/999 for item 45. A list without steps has item/(count - 1), such as 24/48 for index 690.
  // A continuous value shows its rounded thousandths, so 0.635742 reads 636.
  struct Case {
    int index;
    float value;
    int item;         // -1: continuous
    const char* text; // plain display text of the default
  } cases[] = {
      {0, 0.004004004f, 4, "poly_1"},
      {1, 3 * 0.001001001f, 3, "4"},
      {2, 2 * 0.001001001f, 2, "02"},
      {4, 1.0f, 1, "on"},
      {8, 0.5f, -1, "500"},
      {13, 0.54f, -1, "540"},
      {26, 0.5f, 4, "0"},              // osc1_oct
      {27, 0.5f, 11, "0"},             // osc1_note
      {101, 0.001001001f, 1, "Veroziza"},
      {103, 1.0f, -1, "1000"},
      {113, 0.005f, -1, "5"},
      {120, 1.0f, 2, "Exp1"},          // env1_dec_crv, 3-item list without steps
      {136, 0.5f, 1, "Pow"},           // env2_dec_crv
      {155, 45 * 0.001001001f, 45, "Osc4_Detune"},
      {156, 0.83f, -1, "830"},
      {153, 0.5f, 1, "Exp"},           // env3_slp_crv
      {178, 0.001001001f, 1, "8/1"},
      {184, 0.001001001f, 1, "Tri"},
      {230, 0.49632f, -1, "496"},      // lfo4_morph
      {259, 6 * 0.001001001f, 6, "J8"},
      {269, 7 * 0.001001001f, 7, "1/8"},
      {270, 0.001001001f, 1, "1/32"},
      {285, 0.635742f, -1, "636"},
      {288, 17 * 0.001001001f, 17, "PitchWheel"},
      {298, 0.0f, 0, "off"},           // slot2_Src1
      {442, 1.0f, -1, "1000"},         // stp1_start1
      {523, 13 * 0.001001001f, 13, "1/8"},
      {524, 2 * 0.001001001f, 2, "spos"},
      {526, 15 * 0.001001001f, 15, "16"},
      {546, 1.0f, -1, "1000"},         // stp2_start1
      {652, 16 * 0.001001001f, 16, "1/16"},
      {657, 16 * 0.001001001f, 16, "no"},
      {658, 0.78f, -1, "780"},
      {690, 0.5f, 24, "0"},
      {711, 1.0f, 1, "on"},
      {718, 0.5f, 64, "0"},
      {719, 0.5f, 99, "0"},
      {720, 0.5f, -1, "500"},
      {722, 1.0f, -1, "1000"},
  };
  for (const Case& c : cases) {
    // Works on a copy because getDisplayText writes into the text buffer of the record it is
    // called on.
    ParameterInfo copy = records[c.index];
    EXPECT_FLOAT_EQ(copy.value, c.value) << copy.key;
    // A continuous record has no item worth comparing, so only its value and text are checked.
    if (c.item >= 0) {
      EXPECT_EQ(copy.item, c.item) << copy.key;
    }
    EXPECT_STREQ(copy.getDisplayText(false), c.text) << copy.key;
  }
  EXPECT_STREQ(records[442].key, "stp1_start1");
  EXPECT_STREQ(records[649].key, "stp2_hold16");
  EXPECT_STREQ(records[546].key, "stp2_start1");
}

TEST(ParameterValueLists, SeparatorsAreDroppedAndEveryItemIsReachable) {
  // Item counts against the raw word counts: separators are not items.
  EXPECT_EQ(ParameterInfo::countItems(kOscWaveNames), 49);
  EXPECT_EQ(ParameterInfo::countItems(kLfoFormNames), 52);
  EXPECT_EQ(ParameterInfo::countItems(kModSourceNames), 33);
  EXPECT_EQ(ParameterInfo::countItems(kModDestinationNames), 230);
  // A lone "-" is an item like any other. Filter types with fewer modes use it to fill their list
  // up to six, which keeps the scale the same for all types.
  EXPECT_EQ(ParameterInfo::countItems("LP4 BP4 HP4 Peak - - "), 6);
  EXPECT_EQ(ParameterInfo::countItems("- - - - - - "), 6);
  EXPECT_EQ(ParameterInfo::countItems(nullptr), 0);

  // For every list of the table: the texts of items 0..count-1 are exactly the words of
  // itemNames(), and item count reads past the end as an empty text.
  std::set<const char*> lists;
  // The set is keyed by address, so a list shared by many parameters is tested once.
  for (const ParameterSpec& s : parameterTable())
    if (s.valueNames) lists.insert(s.valueNames);
  // Mode names are chosen by filter type at display time, so the lists for all seven types are
  // added here by hand.
  for (int type = 0; type <= 6; ++type) lists.insert(filterModeValueNames(type));
  for (const char* list : lists) {
    ParameterInfo r;
    // With 0 steps the items are spread over the whole range. In the longest list, 230 items,
    // neighbours are only 1/229 apart, so the round trip below also tests the rounding.
    r.configure(0, "probe", list, 0, "");
    std::string names = r.itemNames();
    std::vector<std::string> words;
    std::string word;
    for (char c : names) {
      if (c == '\t') continue;
      // A space ends a word, so the last item is counted only if a space follows it too.
      if (c == ' ') {
        words.push_back(word);
        word.clear();
      } else {
        word += c;
      }
    }
    // Must hold before the loop below, which uses the item number as an index into the words.
    ASSERT_EQ(static_cast<int>(words.size()), r.itemCount) << list;
    for (int k = 0; k < r.itemCount; ++k)
      EXPECT_EQ(r.formatValue(r.valueForItem(k), false), words[static_cast<size_t>(k)])
          << "item " << k << " of " << list;
    EXPECT_STREQ(r.formatValue(1.5f, false), "");
  }
}

TEST(ParameterValueLists, NamedItemsOfTheModulationLists) {
  ParameterInfo dest;
  // With 1000 steps item k stays at k/999 whatever the length of the list. Items can be appended
  // without moving the others, but one inserted in the middle would rename every stored value
  // behind it.
  dest.configure(0, "slot1_Trg1", kModDestinationNames, 1000, "");
  struct Case {
    int item;
    const char* text;
  } destinations[] = {{0, "off"},        {1, "Osc1_Amp"},    {6, "Osc1_Pitch"},
                      {45, "Osc4_Detune"}, {87, "AllLFO_Rate"}, {229, "Glide"}};
  for (const Case& c : destinations)
    EXPECT_STREQ(dest.formatValue(dest.valueForItem(c.item), false), c.text);

  ParameterInfo wave;
  wave.configure(0, "osc1_wave", kOscWaveNames, 1000, "");
  // Item 48 is the last of 49 and item 7 lies near the front, so together they notice a shift
  // early or late in the list.
  EXPECT_STREQ(wave.formatValue(wave.valueForItem(7), false), "Bass_1");
  EXPECT_STREQ(wave.formatValue(wave.valueForItem(48), false), "Alarm_2");

  ParameterInfo source;
  source.configure(0, "slot1_Src1", kModSourceNames, 1000, "");
  EXPECT_STREQ(source.formatValue(source.valueForItem(16), false), "Random_Unipolar");
  EXPECT_STREQ(source.formatValue(source.valueForItem(32), false), "Constant_50%");
}

}  // namespace
}  // namespace orvik
