/*
 * Checks the XML patch exchange from both ends: exportVoredav appends a document to a string, and
 * importVoredavText and importVoredavFile read one into a Preset. The fixture's bank supplies the
 * value for each parameter a document leaves out, so the tests look for the bank's values after an
 * import. Three outcomes are told apart: values and name taken, values reset with the name kept,
 * and nothing touched. Single values are compared exactly, while whole round trips go through
 * test::sameSound.
 */
#include "presets/VoredavPatch.h"

#include "platform/kit/CkXml.h"
#include "presets/Bank.h"
#include "presets/Preset.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <set>

#include "ConfiguredBank.h"
#include "PatchPresets.h"

namespace orvik {
namespace {

// One step of an item-valued parameter: item n is stored as n / 999, so item 4 is about 0.004.
constexpr float kPatchItem = 1.0f / 999.0f;

class VoredavPatchTest : public ::testing::Test {
protected:
    // The pattern runs from 0.3 to about 0.3396 and repeats after 100 indexes. It stays clear of
    // the 0.0 in a fresh preset and of the values written by hand into the documents, so a reset,
    // an applied element and an untouched value can be told apart.
    void SetUp() override {
        for (int i = 0; i < Bank::kValueCount; ++i)
            bank->getCurrentValues()[i] = 0.3f + 0.0004f * static_cast<float>(i % 100);
    }
    // A document around the given Value elements, with the product identifier.
    static std::string patch(const std::string& values, const std::string& id = voredavProductId) {
        return "<JukeboxPatch version='1.0'><Properties deviceProductID='" + id +
               "'><Object name='custom_properties'>" + values + "</Object></Properties></JukeboxPatch>";
    }
    // Passes the name "Given", so a preset that bears it afterwards shows that the import got as
    // far as naming.
    bool import(const std::string& text, Preset& preset) { return importVoredavText(text, "Given", preset, *bank); }
    // Compares floats exactly. An index in `except` is skipped without a check, so the caller has
    // to test its value separately.
    bool holdsCurrentValues(const Preset& preset, std::set<int> except = {}) {
        for (int i = 0; i < Bank::kValueCount; ++i)
            if (except.count(i) == 0 && preset.values()[i] != bank->currentValue(i))
                return false;
        return true;
    }

    std::unique_ptr<Bank> bank = test::makeConfiguredBank();
};

TEST_F(VoredavPatchTest, TheDocumentHoldsOneValuePerExportedParameterInOrder) {
    Preset preset;
    test::fillWithPortableSound(preset, *bank, 1);
    // Four bytes are put in first to prove that the export appends; substr(4) below strips just
    // these before parsing.
    std::string out = "kept";
    ASSERT_TRUE(exportVoredav(preset, *bank, out));
    ASSERT_EQ(out.rfind("kept<?xml", 0), 0u) << "appended after what was there";

    kit::CkXml doc;
    ASSERT_TRUE(doc.LoadXml(out.substr(4)));
    EXPECT_EQ(doc.get_Tag(), "JukeboxPatch");
    EXPECT_EQ(doc.GetAttrValue("version"), "1.0");
    ASSERT_EQ(doc.get_NumChildren(), 2);
    EXPECT_EQ(doc.GetChild(0)->get_Tag(), "DeviceNameInEnglish");
    EXPECT_EQ(doc.GetChild(0)->get_Content(), "Quennel Synthesizer");
    const auto properties = doc.GetChild(1);
    EXPECT_EQ(properties->get_Tag(), "Properties");
    EXPECT_EQ(properties->GetAttrValue("deviceProductID"), voredavProductId);
    EXPECT_EQ(properties->GetAttrValue("deviceVersion"), "1.0.5");
    ASSERT_EQ(properties->get_NumChildren(), 1);
    const auto object = properties->GetChild(0);
    EXPECT_EQ(object->GetAttrValue("name"), "custom_properties");
    // Two fewer than the 720 parameters at indexes 0 to 719, because flt1 and flt2 each send type
    // and mode as one merged element. The ASSERT also keeps the loop below from asking for
    // children that do not exist.
    ASSERT_EQ(object->get_NumChildren(), 718);

    std::vector<std::string> names;
    for (int i = 0; i < 718; ++i)
        names.push_back(object->GetChild(i)->GetAttrValue("property"));
    EXPECT_EQ(names.front(), "mode");
    EXPECT_EQ(names[101], "flt1_type_mode");
    // The merged flt1 element stands for two indexes, so later positions lag: the flt2 pair at
    // indexes 105 and 106 appears at position 104.
    EXPECT_EQ(names[104], "flt2_type_mode");
    EXPECT_EQ(names.back(), "pitch_fine");
    for (const char* absent : {"flt1_mode", "flt2_mode", "flt1_type", "flt2_type", "bend_wheel", "mod_wheel",
                               "anticlick", "osc_all_pt", "lfo_all_rt"})
        EXPECT_EQ(std::count(names.begin(), names.end(), absent), 0) << absent;
    EXPECT_EQ(object->GetChildWithAttr("Value", "property", "osc1_mute")->GetAttrValue("type"), "boolean");
}

TEST_F(VoredavPatchTest, ASoundComesBackWithinTheNumberTextsPrecision) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        Preset original;
        test::fillWithPortableSound(original, *bank, seed);
        // Must start empty for each seed, since the export appends and a reused string would hold
        // several documents.
        std::string text;
        exportVoredav(original, *bank, text);
        Preset back;
        ASSERT_TRUE(import(text, back));
        EXPECT_TRUE(test::sameSound(original, back, test::travelsInPatch)) << "seed " << seed;
        // These five are not exported, so the import's reset leaves the bank's values in them,
        // whatever the original held.
        for (int i = 720; i < 725; ++i)
            EXPECT_EQ(back.values()[i], bank->currentValue(i)) << i;
        EXPECT_STREQ(back.getName(), "Given");
    }
}

TEST_F(VoredavPatchTest, AnotherProductsDocumentIsRefusedAfterTheValuesWereReset) {
    // Refused for a foreign product identifier, a missing one and a wrong root tag. All three are
    // well-formed XML, which is why the values are reset here but not for the broken file in the
    // last test.
    for (const std::string& text :
         {patch("<Value property='mode' type='number'>3</Value>", "com.other.synth"),
          std::string("<JukeboxPatch><Properties><Object name='custom_properties'/></Properties></JukeboxPatch>"),
          std::string("<Other/>")}) {
        Preset preset;
        preset.setName("Before");
        // Lies outside the bank's pattern, so the check below fails if index 0 is not reset.
        preset.values()[0] = 0.9f;
        EXPECT_FALSE(import(text, preset)) << text;
        EXPECT_TRUE(holdsCurrentValues(preset)) << text;
        EXPECT_STREQ(preset.getName(), "Before");
    }
    // The right product without the properties object: true, nothing but the values changes.
    Preset preset;
    preset.setName("Before");
    EXPECT_TRUE(import("<JukeboxPatch><Properties deviceProductID='" + std::string(voredavProductId) +
                           "'/></JukeboxPatch>",
                       preset));
    EXPECT_TRUE(holdsCurrentValues(preset));
    EXPECT_STREQ(preset.getName(), "Before");
}

TEST_F(VoredavPatchTest, ElementsAreTakenOrSkippedByTheirPropertyAndType) {
    Preset preset;
    // An empty properties object is enough for the preset to be named; without the object the name
    // stays as it was.
    ASSERT_TRUE(import(patch(""), preset));
    EXPECT_TRUE(holdsCurrentValues(preset));
    EXPECT_STREQ(preset.getName(), "Given");

    // The elements to be skipped carry 0.5 or 3, which the bank's pattern never holds, so one
    // applied by mistake shows up in the final check.
    const std::string values =
        "<Value property='flt1_cut' type='number'>0.25</Value>"
        "<Value property='flt1_cut' type='number'> 0.75 </Value>"   // the later one wins, trimmed
        "<Value property='flt2_cut'>0.5</Value>"                    // no type
        "<Value type='number'>0.5</Value>"                          // no property
        "<Value property='x-comp' type='number'>0.125</Value>"      // program key as property
        "<Value property='out_vel' type='number'>0.625</Value>"
        "<Value property='flt_rout' type='number'>1</Value>"
        "<Value property='osc1_mute' type='boolean'>true</Value>"
        "<Other property='osc2_mute' type='boolean'>true</Other>"   // any tag counts
        "<Value property='flt1_type' type='number'>3</Value>"       // only the merged form
        "<Value property='flt1_mode' type='number'>3</Value>"
        "<Value property='flt2_type_mode' type='number'>14</Value>"
        "<Value property='stp1_repeat7' type='number'>0.5</Value>"
        "<Value property='bend_wheel' type='number'>0.0625</Value>"
        "<Value property='lfo_all_rt' type='number'>0.875</Value>"
        "<Value property='no_such_key' type='number'>0.5</Value>";
    ASSERT_TRUE(import(patch(values), preset));
    // The merged 14 of flt2_type_mode splits into item 4 at index 105 and item 1 at index 106. By
    // contrast, flt_rout takes its 1 as the raw value 1.0, and a boolean true also becomes 1.0.
    // Indexes 720 and 724 show that the import accepts keys the export leaves out.
    const struct {
        int index;
        float value;
    } expected[] = {{103, 0.75f}, {7, 0.125f},        {8, 0.625f},        {109, 1.0f},     {438, 1.0f},
                    {439, 1.0f},  {105, 4 * kPatchItem},   {106, 1 * kPatchItem},   {findParameterIndex("stp1_rep7"), 0.5f},
                    {720, 0.0625f}, {724, 0.875f}};
    std::set<int> changed;
    for (const auto& e : expected) {
        EXPECT_EQ(preset.values()[e.index], e.value) << bank->parameterKey(e.index);
        changed.insert(e.index);
    }
    EXPECT_TRUE(holdsCurrentValues(preset, changed)) << "flt2_cut, flt1_type and flt1_mode keep the bank's";
}

TEST_F(VoredavPatchTest, FilesAreNamedAfterThemselvesAndBadOnesChangeNothing) {
    test::TempFolder folder;
    Preset original;
    test::fillWithPortableSound(original, *bank, 4);
    std::string text;
    exportVoredav(original, *bank, text);
    const std::string longName(30, 'L');
    test::writeWholeFile(folder.path() / "Bass 01.voredav", text);
    test::writeWholeFile(folder.path() / (longName + ".voredav"), text);
    // Half the text leaves elements unclosed, so it cannot be parsed.
    test::writeWholeFile(folder.path() / "broken.voredav", text.substr(0, text.size() / 2));

    Preset preset;
    ASSERT_TRUE(importVoredavFile((folder.path() / "Bass 01.voredav").string(), preset, *bank));
    EXPECT_STREQ(preset.getName(), "Bass 01");
    EXPECT_TRUE(test::sameSound(original, preset, test::travelsInPatch));
    ASSERT_TRUE(importVoredavFile((folder.path() / (longName + ".voredav")).string(), preset, *bank));
    // The file name without its extension is cut to 24 bytes: thirty letters become the first 24.
    EXPECT_EQ(preset.name(), longName.substr(0, 24));

    // Files that cannot be read or parsed fail before the reset. Index 5 keeps 0.123 and index 6
    // keeps 0.0, where a reset would have put 0.302 and 0.3024.
    for (const char* bad : {"broken.voredav", "missing.voredav"}) {
        Preset untouched;
        untouched.setName("Keep");
        untouched.values()[5] = 0.123f;
        EXPECT_FALSE(importVoredavFile((folder.path() / bad).string(), untouched, *bank)) << bad;
        EXPECT_STREQ(untouched.getName(), "Keep");
        EXPECT_EQ(untouched.values()[5], 0.123f);
        EXPECT_EQ(untouched.values()[6], 0.0f);
    }
}

} // namespace
} // namespace orvik
