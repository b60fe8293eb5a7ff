/*
 * Builds the fixed table of 725 parameter rows and serves it: finds the index of a key, registers
 * records from rows, and writes name, value and key texts into caller buffers. Ten write functions
 * fill fixed index blocks through a TableWriter, buildTable joins them, and parameterTable keeps
 * the single result. Records must be registered before the text functions are asked about them.
 * The table is constant once built; the only record field the text functions change is the
 * value-name pointer of the two filter modes. An index is also the position in a preset's values,
 * so moving a row changes what stored presets mean.
 */
#include "core/params/ParameterRegistry.h"

#include "core/RelaxedAccess.h"

#include "core/params/ParameterValueLists.h"

#include <cstdio>
#include <cstring>

namespace orvik {

namespace {

using Table = std::array<ParameterSpec, kParameterCount>;
constexpr ParameterKind C = ParameterKind::Continuous;
// The list length plays no part in this encoding, so items can be appended without changing older
// stored values. "mode" item 4 is stored as 0.004004 and reads back as trunc(4.00396) = 4.
constexpr ParameterKind L1000 = ParameterKind::List1000;
// The list length is part of this encoding, so adding an item shifts the stored value of all items
// but the first. Octave item 4 of 9 is stored as 4 / 8 = 0.5 and reads back as trunc(0.5 * 8.99) =
// 4.
constexpr ParameterKind L0 = ParameterKind::List0;

// Writes rows by absolute index, so the order of the calls does not matter. An index that no call
// writes keeps an empty key, and a second call for the same index replaces the first key and kind.
struct TableWriter {
  Table& table;

  void cont(int index, const char* key, float defaultValue) {
    ParameterSpec& s = at(index, key);
    s.kind = C;
    s.defaultValue = defaultValue;
  }
  // defaultItem counts from 0 with menu separators left out. Only the pointer to names is kept, so
  // the text must live as long as the table; the string constants of the value lists do.
  void list(int index, const char* key, ParameterKind kind, int defaultItem, const char* names) {
    ParameterSpec& s = at(index, key);
    s.kind = kind;
    s.defaultItem = defaultItem;
    s.valueNames = names;
  }
  // Copies the key, cut at 35 characters, so callers may pass a temporary or a reused buffer. The
  // index is not checked and must be 0..724.
  ParameterSpec& at(int index, const char* key) {
    ParameterSpec& s = table[static_cast<size_t>(index)];
    std::snprintf(s.key, sizeof s.key, "%s", key);
    return s;
  }
};

// Key of block member n: prefix + n + suffix ("osc" 2 "_fine" -> "osc2_fine").
struct Key {
  char text[ParameterInfo::kKeySize];
  Key(const char* prefix, int n, const char* suffix) {
    std::snprintf(text, sizeof text, "%s%d%s", prefix, n, suffix);
  }
  // The pointer holds only while the Key lives. A temporary Key in a w.cont or w.list argument
  // lasts until that call has returned, and by then at() has copied the text.
  operator const char*() const { return text; }
};

// Rows 0..24. Defaults of lists are positions, not the numbers shown: "mode" 4 is poly_1 and
// "poly" 3 shows 4, while the bend ranges start at 00, so their item 2 shows 02.
void writeGlobals(TableWriter& w) {
  w.list(0, "mode", L1000, 4, kVoiceModeNames);
  w.list(1, "poly", L1000, 3, kPolyphonyNames);
  w.list(2, "bend_up", L1000, 2, kBendRangeNames);
  w.list(3, "bend_dn", L1000, 2, kBendRangeNames);
  w.list(4, "glide_log", L0, 1, kOnOffNames);
  w.cont(5, "glide", 0.0f);
  w.list(6, "drift", L0, 1, kOnOffNames);
  w.cont(7, "x-comp", 0.0f);
  w.cont(8, "velocity", 0.5f);
  w.cont(9, "volume", 0.5f);
  w.list(10, "eq_band", L0, 0, kEqBandNames);
  w.list(11, "eq_power", L0, 0, kOnOffNames);
  w.cont(12, "eq_low_frq", 0.2f);
  w.cont(13, "eq_low_Q", 0.54f);
  w.cont(14, "eq_low_lev", 0.5f);
  w.cont(15, "eq_mid_frq", 0.5f);
  w.cont(16, "eq_mid_Q", 0.45f);
  w.cont(17, "eq_mid_lev", 0.5f);
  w.cont(18, "eq_hi_frq", 0.53f);
  w.cont(19, "eq_hi_Q", 0.4f);
  w.cont(20, "eq_hi_lev", 0.5f);
  w.cont(21, "mix_osc1", 0.5f);
  w.cont(22, "mix_osc2", 0.0f);
  w.cont(23, "mix_osc3", 0.0f);
  w.cont(24, "mix_osc4", 0.0f);
}

void writeOscillators(TableWriter& w) {
  for (int n = 1; n <= 4; ++n) {
    // 19 rows per oscillator: the blocks start at 25, 44, 63 and 82, and the last one ends at 100,
    // just before the filters. A twentieth row here would overwrite the next block.
    const int b = 25 + (n - 1) * 19;
    w.list(b + 0, Key("osc", n, "_type"), L1000, 0, kOscTypeNames);
    // Octave item 4 and semitone item 11 both show 0, the middle of their lists.
    w.list(b + 1, Key("osc", n, "_oct"), L0, 4, kOctaveNames);
    w.list(b + 2, Key("osc", n, "_note"), L0, 11, kSemitoneNames);
    w.cont(b + 3, Key("osc", n, "_fine"), 0.5f);
    w.cont(b + 4, Key("osc", n, "_ctrlA"), 0.0f);
    w.cont(b + 5, Key("osc", n, "_ctrlB"), 0.5f);
    w.cont(b + 6, Key("osc", n, "_phase"), 0.0f);
    w.list(b + 7, Key("osc", n, "_wave"), L1000, 0, kOscWaveNames);
    w.cont(b + 8, Key("osc", n, "_wtmix"), 0.0f);
    w.cont(b + 9, Key("osc", n, "_udet"), 0.5f);
    w.cont(b + 10, Key("osc", n, "_uwid"), 0.0f);
    w.list(b + 11, Key("osc", n, "_ucnt"), L1000, 0, kUnisonCountNames);
    w.list(b + 12, Key("osc", n, "_uoct"), L1000, 0, kUnisonChordNames);
    w.cont(b + 13, Key("osc", n, "_uden"), 0.5f);
    w.cont(b + 14, Key("osc", n, "_pan"), 0.5f);
    w.list(b + 15, Key("osc", n, "_ana"), L0, 1, kOnOffNames);
    w.list(b + 16, Key("osc", n, "_inv"), L0, 0, kOnOffNames);
    w.list(b + 17, Key("osc", n, "_key"), L0, 1, kOnOffNames);
    w.cont(b + 18, Key("osc", n, "_mixto"), 0.0f);
  }
}

// Rows 101..112. flt1_type starts at item 1, whose mode list has the same text as
// kFilterModeNames. flt2_type starts at off, so its mode record carries that text only until
// parameterDisplayText is asked for the mode and stores the list of the current type.
void writeFilters(TableWriter& w) {
  w.list(101, "flt1_type", L1000, 1, kFilterTypeNames);
  w.list(102, "flt1_mode", L1000, 0, kFilterModeNames);
  w.cont(103, "flt1_cut", 1.0f);
  w.cont(104, "flt1_res", 0.0f);
  w.list(105, "flt2_type", L1000, 0, kFilterTypeNames);
  w.list(106, "flt2_mode", L1000, 0, kFilterModeNames);
  w.cont(107, "flt2_cut", 0.5f);
  w.cont(108, "flt2_res", 0.0f);
  w.list(109, "flt_rout", L0, 0, kFilterRoutingNames);
  w.list(110, "flt_link", L0, 0, kOnOffNames);
  w.cont(111, "flt_balance", 1.0f);
  w.cont(112, "flt_keytrack", 0.5f);
}

void writeEnvelopes(TableWriter& w) {
  // Per envelope 1..4.
  static const float att[4] = {0.005f, 0.0f, 0.0f, 0.0f};
  static const float dec[4] = {0.0f, 0.0f, 0.5f, 0.0f};
  static const float sus[4] = {1.0f, 1.0f, 0.0f, 1.0f};
  static const float rel[4] = {0.07f, 0.07f, 0.5f, 0.07f};
  // Positions in kDecayCurveNames: 2 is Exp1, 1 is Pow.
  static const int decCurve[4] = {2, 1, 2, 1};
  // Positions in kAttackCurveNames, which the slope shares with the attack: 0 is Lin, 1 is Exp.
  // The same numbers name other curves in the decay list.
  static const int slopeCurve[4] = {0, 0, 1, 0};
  static const int target1[4] = {0, 0, 45, 0};
  static const float amount1[4] = {0.5f, 0.5f, 0.83f, 0.5f};
  for (int n = 1; n <= 4; ++n) {
    // 16 rows per envelope: envelope 3 starts at 113 + 2 * 16 = 145, and envelope 4 ends at 176.
    const int b = 113 + (n - 1) * 16;
    const int e = n - 1;
    w.cont(b + 0, Key("env", n, "_att"), att[e]);
    w.cont(b + 1, Key("env", n, "_dec"), dec[e]);
    w.cont(b + 2, Key("env", n, "_sus"), sus[e]);
    w.cont(b + 3, Key("env", n, "_slt"), 0.0f);
    w.cont(b + 4, Key("env", n, "_sll"), 0.0f);
    w.cont(b + 5, Key("env", n, "_rel"), rel[e]);
    w.list(b + 6, Key("env", n, "_att_crv"), L0, 0, kAttackCurveNames);
    w.list(b + 7, Key("env", n, "_dec_crv"), L0, decCurve[e], kDecayCurveNames);
    w.list(b + 8, Key("env", n, "_slp_crv"), L0, slopeCurve[e], kAttackCurveNames);
    w.list(b + 9, Key("env", n, "_rel_crv"), L0, 0, kDecayCurveNames);
    w.list(b + 10, Key("env", n, "_target1"), L1000, target1[e], kModDestinationNames);
    w.cont(b + 11, Key("env", n, "_amt1"), amount1[e]);
    w.cont(b + 12, Key("env", n, "_vel1"), 0.5f);
    w.list(b + 13, Key("env", n, "_target2"), L1000, 0, kModDestinationNames);
    w.cont(b + 14, Key("env", n, "_amt2"), 0.5f);
    w.cont(b + 15, Key("env", n, "_vel2"), 0.5f);
  }
}

void writeLfos(TableWriter& w) {
  static const float morph[4] = {0.5f, 0.5f, 0.5f, 0.49632f};
  static const int form[4] = {1, 0, 1, 0};
  for (int n = 1; n <= 4; ++n) {
    // 16 rows per LFO, from 177 to 240. LFO 4 starts at 177 + 3 * 16 = 225.
    const int b = 177 + (n - 1) * 16;
    w.cont(b + 0, Key("lfo", n, "_rate"), 0.74f);
    w.list(b + 1, Key("lfo", n, "_time"), L1000, 1, kTempoDivisionNames);
    w.cont(b + 2, Key("lfo", n, "_sym"), 0.5f);
    w.list(b + 3, Key("lfo", n, "_sync"), L0, 0, kOnOffNames);
    w.list(b + 4, Key("lfo", n, "_mono"), L0, 0, kOnOffNames);
    w.cont(b + 5, Key("lfo", n, "_morph"), morph[n - 1]);
    w.cont(b + 6, Key("lfo", n, "_phase"), 0.0f);
    w.list(b + 7, Key("lfo", n, "_form"), L1000, form[n - 1], kLfoFormNames);
    w.cont(b + 8, Key("lfo", n, "_amp"), 0.5f);
    w.cont(b + 9, Key("lfo", n, "_fadein"), 0.0f);
    w.list(b + 10, Key("lfo", n, "_target1"), L1000, 0, kModDestinationNames);
    w.cont(b + 11, Key("lfo", n, "_amt1"), 0.5f);
    w.cont(b + 12, Key("lfo", n, "_vel1"), 0.5f);
    w.list(b + 13, Key("lfo", n, "_target2"), L1000, 0, kModDestinationNames);
    w.cont(b + 14, Key("lfo", n, "_amt2"), 0.5f);
    w.cont(b + 15, Key("lfo", n, "_vel2"), 0.5f);
  }
}

// Rows 241..287, one call per row because the effects share no common layout. Their mute switches
// are not here but at 706..710.
void writeEffects(TableWriter& w) {
  w.list(241, "shp_mode", L1000, 1, kShaperModeNames);
  w.list(242, "shp_band", L0, 0, kOnOffNames);
  w.cont(243, "shp_drive", 0.0f);
  w.cont(244, "shp_bit", 1.0f);
  w.cont(245, "shp_sr", 1.0f);
  w.cont(246, "shp_hicut", 1.0f);
  w.cont(247, "shp_lowcut", 0.0f);
  w.cont(248, "shp_wet", 0.0f);
  w.list(249, "shp_hq", L0, 1, kOnOffNames);
  w.list(250, "phs_stages", L1000, 3, kPhaserStageNames);
  w.cont(251, "phs_freq", 0.0f);
  w.cont(252, "phs_fback", 0.55f);
  w.cont(253, "phs_spread", 0.5f);
  w.cont(254, "phs_rate", 0.1f);
  w.cont(255, "phs_depth", 0.9f);
  w.cont(256, "phs_wet", 0.0f);
  w.list(257, "phs_pre", L0, 0, kOnOffNames);
  w.cont(258, "chr_delay", 0.5f);
  w.list(259, "chr_mode", L1000, 6, kChorusModeNames);
  w.cont(260, "chr_fback", 0.4f);
  w.cont(261, "chr_rate", 0.5f);
  w.cont(262, "chr_depth", 0.5f);
  w.cont(263, "chr_wide", 1.0f);
  w.cont(264, "chr_hicut", 1.0f);
  w.cont(265, "chr_lowcut", 0.35f);
  w.cont(266, "chr_wet", 0.0f);
  w.cont(267, "del_timeL", 0.4f);
  w.cont(268, "del_timeR", 0.5f);
  // kSyncedTimeNames runs from short to long, so item 7 is 1/8 and item 1 is 1/32. The LFO,
  // sequencer and arpeggiator times use the list that runs the other way.
  w.list(269, "del_stimeL", L1000, 7, kSyncedTimeNames);
  w.list(270, "del_stimeR", L1000, 1, kSyncedTimeNames);
  w.list(271, "del_pingpong", L0, 1, kOnOffNames);
  w.list(272, "del_sync", L0, 1, kOnOffNames);
  w.cont(273, "del_rate", 0.2f);
  w.cont(274, "del_fback", 0.5f);
  w.cont(275, "del_wide", 0.0f);
  w.cont(276, "del_modulate", 0.05f);
  w.cont(277, "del_color", 0.5f);
  w.cont(278, "del_wet", 0.0f);
  w.list(279, "rev_mode", L1000, 0, kReverbModeNames);
  w.list(280, "rev_sync", L0, 0, kOnOffNames);
  w.cont(281, "rev_pretime", 0.0f);
  w.list(282, "rev_pretimeS", L1000, 7, kSyncedTimeNames);
  w.cont(283, "rev_damp", 0.15f);
  w.cont(284, "rev_wide", 1.0f);
  w.cont(285, "rev_decay", 0.635742f);
  w.cont(286, "rev_color", 0.65f);
  w.cont(287, "rev_wet", 0.0f);
}

void writeMatrix(TableWriter& w) {
  for (int n = 1; n <= 15; ++n) {
    // Ten rows per slot: slot 1 starts at 288, slot 15 at 428, and the last row is 437.
    const int b = 288 + (n - 1) * 10;
    // Slot 1 comes with the pitch wheel as its first source.
    w.list(b + 0, Key("slot", n, "_Src1"), L1000, n == 1 ? 17 : 0, kModSourceNames);
    w.list(b + 1, Key("slot", n, "_Src2"), L1000, 0, kModSourceNames);
    w.cont(b + 2, Key("slot", n, "_Amt1"), 0.5f);
    w.list(b + 3, Key("slot", n, "_Trg1"), L1000, 0, kModDestinationNames);
    w.cont(b + 4, Key("slot", n, "_Amt2"), 0.5f);
    w.list(b + 5, Key("slot", n, "_Trg2"), L1000, 0, kModDestinationNames);
    w.cont(b + 6, Key("slot", n, "_Amt3"), 0.5f);
    w.list(b + 7, Key("slot", n, "_Trg3"), L1000, 0, kModDestinationNames);
    w.cont(b + 8, Key("slot", n, "_Amt4"), 0.5f);
    w.list(b + 9, Key("slot", n, "_Trg4"), L1000, 0, kModDestinationNames);
  }
  // The oscillator blocks have no free row, so the mutes take 438..441, although their keys start
  // with osc1 to osc4 like the rest.
  for (int n = 1; n <= 4; ++n) w.list(437 + n, Key("osc", n, "_mute"), L0, 0, kOnOffNames);
}

void writeStepSequencers(TableWriter& w) {
  for (int s = 1; s <= 2; ++s) {
    // 104 rows per sequencer: 442..545 and 546..649. Each block holds five runs of 16 step values,
    // then eight single settings at b + 80..87, then the 16 hold switches from b + 88.
    const int b = 442 + (s - 1) * 104;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "stp%d_", s);
    char key[ParameterInfo::kKeySize];
    // This helper and the next write the same buffer, so a returned key is valid only until either
    // is called again. That works because each w call takes one key and copies it before the next
    // is made.
    auto named = [&](const char* name) {
      std::snprintf(key, sizeof key, "%s%s", prefix, name);
      return key;
    };
    auto step = [&](const char* name, int k) {
      std::snprintf(key, sizeof key, "%s%s%d", prefix, name, k);
      return key;
    };
    // Keys count steps from 1 and rows from 0, hence the - 1. In sequencer 1, crvX of step 3 has
    // the key stp1_crvX3 and the row 442 + 32 + 3 - 1 = 476.
    for (int k = 1; k <= 16; ++k) {
      w.cont(b + k - 1, step("start", k), 1.0f);
      w.cont(b + 16 + k - 1, step("end", k), 0.0f);
      w.cont(b + 32 + k - 1, step("crvX", k), 0.5f);
      w.cont(b + 48 + k - 1, step("crvY", k), 0.5f);
      w.cont(b + 64 + k - 1, step("rep", k), 0.0f);
      w.list(b + 88 + k - 1, step("hold", k), L0, 0, kOnOffNames);
    }
    w.cont(b + 80, named("rate"), 0.5f);
    w.list(b + 81, named("time"), L1000, 13, kTempoDivisionNames);
    w.list(b + 82, named("mode"), L1000, 2, kStepperModeNames);
    // The key stp1_start differs from the step keys stp1_start1 to stp1_start16 only by the
    // missing number; findParameterIndex compares whole keys, so they stay apart. Items 0 and 15
    // show 01 and 16, the full range of steps.
    w.list(b + 83, named("start"), L1000, 0, kStepNames);
    w.list(b + 84, named("stop"), L1000, 15, kStepNames);
    w.list(b + 85, named("mono"), L0, 0, kOnOffNames);
    w.list(b + 86, named("rtrg"), L0, 1, kOnOffNames);
    w.list(b + 87, named("loop"), L0, 1, kOnOffNames);
  }
}

void writeArpeggiator(TableWriter& w) {
  w.list(650, "arp_on", L0, 0, kOnOffNames);
  w.cont(651, "arp_length", 0.5f);
  w.list(652, "arp_speed", L1000, 16, kTempoDivisionNames);
  w.cont(653, "arp_swing", 0.5f);
  w.list(654, "arp_mode", L1000, 0, kArpModeNames);
  w.list(655, "arp_octave", L1000, 0, kArpOctaveNames);
  w.list(656, "arp_velocity", L1000, 0, kArpVelocityNames);
  w.list(657, "arp_wrap", L1000, 16, kArpWrapNames);
  // Three runs of 16 rows: velocities 658..673, holds 674..689, notes 690..705. k starts at 1, so
  // each base is one below its first row. Note item 24 shows 0.
  for (int k = 1; k <= 16; ++k) {
    w.cont(657 + k, Key("arp_vel", k, ""), 0.78f);
    w.list(673 + k, Key("arp_hold", k, ""), L0, 0, kOnOffNames);
    w.list(689 + k, Key("arp_note", k, ""), L0, 24, kArpNoteNames);
  }
}

void writeSwitchesAndWheels(TableWriter& w) {
  w.list(706, "shp_mute", L0, 0, kOnOffNames);
  w.list(707, "phs_mute", L0, 0, kOnOffNames);
  w.list(708, "chr_mute", L0, 0, kOnOffNames);
  w.list(709, "del_mute", L0, 0, kOnOffNames);
  w.list(710, "rev_mute", L0, 0, kOnOffNames);
  w.list(711, "warm", L0, 1, kOnOffNames);
  w.list(712, "boost", L0, 1, kOnOffNames);
  w.list(713, "soft", L0, 0, kOnOffNames);
  w.cont(714, "macro1", 0.0f);
  w.cont(715, "macro2", 0.0f);
  w.cont(716, "macro3", 0.0f);
  w.cont(717, "macro4", 0.0f);
  // Items 64 of 129 and 99 of 199 both show 0. As the middle of their lists, both are stored as
  // 0.5.
  w.list(718, "pitch_shift", L0, 64, kPitchShiftNames);
  w.list(719, "pitch_fine", L0, 99, kPitchFineNames);
  w.cont(720, "bend_wheel", 0.5f);
  w.cont(721, "mod_wheel", 0.0f);
  w.cont(722, "anticlick", 1.0f);
  w.cont(723, "osc_all_pt", 0.0f);
  w.cont(724, "lfo_all_rt", 0.0f);
}

// The blocks together cover 0..724 with no gap and no overlap. The table starts with all rows
// empty, so a write function left out here would leave its rows continuous, with no key and a
// default of 0.
Table buildTable() {
  Table table{};
  TableWriter w{table};
  writeGlobals(w);
  writeOscillators(w);
  writeFilters(w);
  writeEnvelopes(w);
  writeLfos(w);
  writeEffects(w);
  writeMatrix(w);
  writeStepSequencers(w);
  writeArpeggiator(w);
  writeSwitchesAndWheels(w);
  return table;
}

// The mode lists a filter mode parameter shows, by filter type; six items each.
const char* const kFilterModesByType[7] = {
    "- - - - - - ",                                          // off
    "LP4 BP4 HP4 Peak - - ",                                 // Veroziza
    "LP1 LP2 LP3 LP4 - - ",                                  // Zadiv
    "LP2 BP2 HP2 Notch - - ",                                // Razeroz
    "RedLP2 RedLP4 BlackLP2 BlackLP4 BlackHP4 BlackBP4 ",    // Dizeroz
    "Mono_+ Mono_- Stereo_+ Stereo_- - - ",                  // Combo
    "Saturate Foldback - - - - ",                            // Shaper
};

}  // namespace

// A function-local static: the first caller builds the table while other threads wait, and later
// calls return the same object. The reference stays valid until the process ends.
const std::array<ParameterSpec, kParameterCount>& parameterTable() {
  static const Table table = buildTable();
  return table;
}

// Tests the rows in index order, so a search costs up to 725 comparisons. The match is exact and
// case-sensitive: slot1_Src1 is found, slot1_src1 gives -1.
int findParameterIndex(std::string_view key) {
  const auto& table = parameterTable();
  for (int i = 0; i < kParameterCount; ++i)
    if (key == table[static_cast<size_t>(i)].key) return i;
  return -1;
}

// Sets the record back to its default value as well as its key and list. For a filter mode this
// also restores kFilterModeNames in place of a list stored by the display path. The index is used
// unchecked.
void registerParameter(ParameterInfo& record, int index) {
  const ParameterSpec& spec = parameterTable()[static_cast<size_t>(index)];
  if (spec.kind == ParameterKind::Continuous)
    record.configureContinuous(spec.defaultValue, spec.key, "");
  else
    record.configure(spec.defaultItem, spec.key, spec.valueNames, spec.steps(), "");
}

void buildParameterRegistry(ParameterInfo* records) {
  for (int i = 0; i < kParameterCount; ++i) registerParameter(records[i], i);
}

// The returned text is constant and outlives the records, so a pointer stored in a shared record
// stays valid for readers still holding the previous one. The swap leaves itemCount as registered,
// which is why the rows are padded with dashes to six entries.
const char* filterModeValueNames(int filterTypeItem) {
  if (filterTypeItem < 0 || filterTypeItem > 6) filterTypeItem = 0;
  return kFilterModesByType[filterTypeItem];
}

// The copy stops at length - 1 characters, and the second loop fills the rest, so out always ends
// in a NUL and holds no old bytes. "500" with length 16 gives 3 characters and 13 NULs. A null src
// gives only NULs; a null out or a length below 1 writes nothing.
void copyParameterText(const char* src, char* out, int length) {
  if (out == nullptr || length < 1) return;
  int i = 0;
  if (src != nullptr)
    for (; i < length - 1 && src[i] != '\0'; ++i) out[i] = src[i];
  for (; i < length; ++i) out[i] = '\0';
}

void parameterNameText(const ParameterInfo* records, int index, char* out) {
  if (out == nullptr) return;
  if (index < 0 || index >= kParameterCount) {
    std::memset(out, 0, 16);
    return;
  }
  copyParameterText(records[index].displayName, out, 16);
}

// Formats the v it is given, not the record's stored value, so a host can ask for the text of a
// value that is not set. The index is tested before records is read.
void parameterDisplayText(ParameterInfo* records, int index, float v, char* out, int length,
                          const ItemRemap* remap) {
  if (out == nullptr) return;
  if (index < 0 || index >= kParameterCount) {
    std::memset(out, 0, 16);
    return;
  }
  // The mode list must be stored before the copy further down is made, since the copy takes its
  // value-name pointer from this record.
  ParameterInfo& record = records[index];
  // A filter's modes follow its type: the shared record takes the type's list, so
  // that menus and the host's texts name the modes of the type in use.
  if (index == kFilter1ModeIndex)
    storeRelaxed(record.valueNames, filterModeValueNames(records[kFilter1TypeIndex].currentItem()));
  else if (index == kFilter2ModeIndex)
    storeRelaxed(record.valueNames, filterModeValueNames(records[kFilter2TypeIndex].currentItem()));
  // Formatted on a private copy: the editor and the host's threads ask for texts at
  // once, and the shared record's text buffer would be written by both.
  ParameterInfo copy(record);
  // formatValue returns a pointer into the text buffer of the local copy, so the text has to reach
  // out before this function returns.
  copyParameterText(copy.formatValue(v, false, remap), out, length);
}

// An index out of range is turned into an empty key, so out is still filled with NULs and the
// caller never sees old text.
void parameterKeyText(const ParameterInfo* records, int index, char* out, int length) {
  const bool valid = index >= 0 && index < kParameterCount;
  copyParameterText(valid ? records[index].key : "", out, length);
}

}  // namespace orvik
