/*
 * Checks how the builder turns textual settings into stored preset values, and what it refuses.
 * Most values are judged by sending them back through the engine's own tables, curves and codes
 * instead of comparing stored floats, so builder and engine cannot drift apart unnoticed. Further
 * tests look at a whole preset, where keys left out keep the bank's defaults, at the error text
 * for faulty settings, and at the check of a complete library.
 */
#include "core/params/ParameterRegistry.h"
#include "effects/EffectTables.h"
#include "engine/common/EngineDsp.h"
#include "engine/envelopes/EnvelopeTables.h"
#include "engine/lfos/LfoTables.h"
#include "engine/matrix/ModuleMatrix.h"
#include "engine/oscillators/OscillatorTables.h"
#include "presets/Bank.h"
#include "presets/Preset.h"
#include "tools/presets/PresetBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace orvik::test {
namespace {

using factory::BuildError;
using factory::FactoryPreset;
using factory::PresetBuilder;
using factory::Setting;

// Puts fixed texts around the settings under test. The test of the default values expects exactly
// this name, tag and note back, so they have to change together.
FactoryPreset described(std::vector<Setting> settings) {
    return {"Test", "Probe", {"Test"}, "A probe.", std::move(settings), factory::kAtPitch};
}

// What the engine makes of a built value, in the unit the description used.
struct UnitCase {
    // The text may use a scaled unit while expected is in the unit that engineReads returns: "12
    // ms" is expected as 0.012 seconds, "6 kHz" as 6000 hertz and "+7 ct" as 0.07 semitones.
    const char* key;
    const char* text;
    std::function<double(float)> engineReads;
    double expected;
};

TEST(PresetBuilder, PhysicalUnitsBecomeTheValuesTheEngineReadsAsThem) {
    // Each lambda repeats the engine's reading of that parameter, and they differ. The delay time
    // is read with 0.01 s added, so "250 ms" has to be stored as about 0.24, while the reverb
    // pre-time is read as plain seconds and "40 ms" is stored as about 0.04.
    const UnitCase cases[] = {
        {"env1_att", "12 ms", [](float v) { return envelopeStageSeconds(v); }, 0.012},
        {"env2_rel", "1.5 s", [](float v) { return envelopeStageSeconds(v); }, 1.5},
        {"lfo1_rate", "4 Hz",
         [](float v) { return readWrapped(LfoTables::freeRateHz, LfoTables::kFreeRatePoints, v); }, 4.0},
        {"lfo2_fadein", "600 ms",
         [](float v) { return readWrapped(LfoTables::fadeTimeSeconds, LfoTables::kFadePoints, v); }, 0.6},
        {"chr_rate", "0.5 Hz", [](float v) { return wrappedRead(fxRateTable, v); }, 0.5},
        {"eq_low_lev", "-3 dB", [](float v) { return wrappedRead(eqGainTable, v); }, -3.0},
        {"eq_hi_frq", "6 kHz", [](float v) { return noteFrequencyAt(v * 119.0f); }, 6000.0},
        {"osc1_fine", "+7 ct", [](float v) { return readWrapped(OscillatorTables::fineTuneCurve, 32, v); }, 0.07},
        {"del_timeL", "250 ms", [](float v) { return v + 0.01; }, 0.25},
        {"rev_pretime", "40 ms", [](float v) { return double(v); }, 0.04},
    };
    PresetBuilder builder;
    for (const UnitCase& c : cases) {
        const float v = builder.valueOf(findParameterIndex(c.key), c.text, builder.bank().getDefaultValues());
        // The tolerance is half a percent of the expected value: 0.00006 s for 12 ms, 30 Hz for 6
        // kHz. fabs keeps it positive for the -3 dB case.
        EXPECT_NEAR(c.engineReads(v), c.expected, std::fabs(c.expected) * 0.005) << c.key << " = " << c.text;
    }
}

TEST(PresetBuilder, ListItemsAndModulationCodesAreStoredAsTheEngineDecodesThem) {
    PresetBuilder builder;
    const auto preset = builder.build(described({
        {"flt1_mode", "LP2"}, // resolved against the type below, wherever it is set
        {"flt1_type", "Zadiv"},
        {"osc2_oct", "-1"},
        {"slot1_Src1", "LFO1"},
        {"slot1_Trg1", "Osc1_Pitch"},
        {"slot1_Amt1", "+12 st"},
        {"env2_target1", "Cutoff_1"},
        {"arp_note3", "-5"},
    }));
    Bank& bank = builder.bank();
    // Decodes through the descriptor, as a reader of the preset would, so the checks below compare
    // item numbers and codes and not floats.
    const auto item = [&](const char* key) {
        const int index = findParameterIndex(key);
        return bank.parameterDescriptor(index)->itemForValue(preset->values()[index]);
    };
    EXPECT_EQ(item("flt1_type"), 2);
    EXPECT_EQ(item("flt1_mode"), 1);
    // The text of an item is not its number: "-1" is the octave item at position 3, just as "-5"
    // is the arpeggiator note item at position 19 below.
    EXPECT_EQ(item("osc2_oct"), 3);
    EXPECT_EQ(item("slot1_Src1"), kSrcLfo1);
    EXPECT_EQ(item("slot1_Trg1"), kDestOscFirst);
    EXPECT_EQ(item("env2_target1"), kDestCutoff1);
    EXPECT_EQ(item("arp_note3"), 19);
    // An oscillator's pitch reads its amounts through the pitch curve, in 1/127 steps.
    const float amount = preset->values()[findParameterIndex("slot1_Amt1")];
    // The stored amount runs from 0 to 1 with 0.5 as no modulation, so 2 * amount - 1 makes it
    // signed. After the curve, one semitone is 1/127, so +12 st needs a curve value of about
    // 0.094. The result may be off by 0.05 semitones.
    EXPECT_NEAR(ModuleMatrix::curveValue(1, 2.0f * amount - 1.0f) * 127.0f, 12.0f, 0.05f);
}

TEST(PresetBuilder, KeysLeftOutKeepTheInitSoundAndTheTextsAreTheFactorys) {
    PresetBuilder builder;
    const auto preset = builder.build(described({{"volume", "0.7"}}));
    const float* defaults = builder.bank().getDefaultValues();
    const int volume = findParameterIndex("volume");
    // Compared exactly and over all values: a key left out must carry the very default, and a
    // plain number without a unit is stored as written.
    for (int i = 0; i < Bank::kValueCount; ++i)
        EXPECT_EQ(preset->values()[i], i == volume ? 0.7f : defaults[i]) << builder.bank().parameterKey(i);
    EXPECT_EQ(preset->name(), "Probe");
    EXPECT_EQ(preset->getAuthor(), factory::kFactoryAuthor);
    EXPECT_EQ(preset->getTags(), std::vector<std::string>{"Test"});
    EXPECT_EQ(preset->getNotes(), "A probe.");
}

TEST(PresetBuilder, DescriptionsThatCannotBeBuiltNameTheSettingAtFault) {
    // The setting at fault comes last in each list, because the check looks for the key of
    // settings.back() in the message. Keep that order when adding a case; a setting that only
    // prepares the fault, such as the cutoff target, goes before it.
    const std::vector<std::vector<Setting>> faulty = {
        {{"no_such_key", "1"}},
        {{"osc1_type", "Sine"}},                                   // not an item
        {{"flt1_mode", "LP2"}},                                    // no mode of the default type
        {{"flt1_cut", "1.2"}},                                     // outside 0..1
        {{"flt1_cut", "abc"}},                                     // not a number
        {{"flt1_cut", "5 ms"}},                                    // no unit for this key
        {{"env1_att", "3 min"}},                                   // unknown unit
        {{"env1_att", "60 s"}},                                    // beyond the longest stage
        {{"lfo1_rate", "200 Hz"}},                                 // beyond the fastest rate
        {{"slot1_Src1", "Moon"}},                                  // no modulation source
        {{"slot1_Trg1", "Cutoff_1"}, {"slot1_Amt1", "+2 st"}},     // semitones for a cutoff
        {{"volume", "0.5"}, {"volume", "0.6"}},                    // set twice
    };
    PresetBuilder builder;
    for (const auto& settings : faulty) {
        // Caught by hand because the message matters as well as the type. A build that succeeds is
        // recorded as a failure and the loop goes on to the next case.
        try {
            builder.build(described(settings));
            ADD_FAILURE() << settings.back().key << " = " << settings.back().value << " was built";
        } catch (const BuildError& e) {
            EXPECT_NE(std::string(e.what()).find(settings.back().key), std::string::npos) << e.what();
        }
    }
}

TEST(PresetBuilder, TheLibraryRulesRefuseNamesTagsAndNotesThatCannotStand) {
    const FactoryPreset good = described({});
    // Returns the unchanged preset followed by a changed copy. The copy is last so that
    // library.back().name in the failure message belongs to the changed one, and good itself stays
    // as it is for the next case.
    const auto with = [&](const std::function<void(FactoryPreset&)>& change) {
        FactoryPreset p = good;
        change(p);
        return std::vector<FactoryPreset>{good, p};
    };
    const std::vector<std::vector<FactoryPreset>> faulty = {
        {good, good}, // one name twice in a folder
        with([](FactoryPreset& p) { p.name = "A name much longer than the field"; }),
        with([](FactoryPreset& p) { p.name = "Half/Half"; }),
        with([](FactoryPreset& p) { p.tags = {"a", "b", "c", "d", "e", "f"}; }),
        with([](FactoryPreset& p) { p.tags.clear(); }),
        with([](FactoryPreset& p) { p.notes.clear(); }),
    };
    for (const auto& library : faulty)
        EXPECT_THROW(factory::checkLibrary(library), BuildError) << library.back().name;
    // The counterpart of the refusals: rules so strict that they reject the real library would
    // fail here.
    EXPECT_NO_THROW(factory::checkLibrary(factory::factoryLibrary()));
}

} // namespace
} // namespace orvik::test
