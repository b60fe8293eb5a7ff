/*
 * Tests the preset object by itself and the small types around it: text limits, the two ways of
 * copying, the digest, clamping against a bank's parameter records, the JSON form of a preset
 * reference and two helpers. Most tests need nothing but a Preset. Clamping depends on the kind of
 * each parameter, so its fixture first builds the parameter registry into a bank, and the test
 * then looks up its indices by key.
 */
#include "core/params/ParameterRegistry.h"
#include "presets/Bank.h"
#include "presets/Preset.h"
#include "presets/PresetReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace orvik {
namespace {

TEST(Preset, DefaultsAndTextLimits) {
    Preset p;
    EXPECT_STREQ(p.getName(), "init");
    EXPECT_STREQ(p.getLegacyNotes(), "no notes");
    EXPECT_EQ(p.getDatabaseId(), -2);
    EXPECT_EQ(p.getBankIndex(), -1);
    EXPECT_EQ(p.getValueCount(), 725);
    // 725 floats of 4 bytes each.
    EXPECT_EQ(p.valuesByteSize(), 2900);

    // Names are cut to 24 characters and notes to 247 rather than refused. An empty name is kept
    // as it is and does not fall back to "init".
    p.setName(std::string(30, 'x'));
    EXPECT_EQ(std::string(p.getName()), std::string(24, 'x'));
    p.setName("");
    EXPECT_STREQ(p.getName(), "");
    p.setLegacyNotes(std::string(300, 'n').c_str());
    EXPECT_EQ(std::string(p.getLegacyNotes()).size(), 247u);

    p.setTag("");
    EXPECT_TRUE(p.getTags().empty());
    p.setTags({"a", "b"});
    // setTag replaces the whole list, so "a" and "b" are gone; an empty tag, as above, adds no
    // entry.
    p.setTag("Bass");
    ASSERT_EQ(p.getTags().size(), 1u);
    EXPECT_EQ(p.getTags()[0], "Bass");
}

TEST(Preset, CopyCoreTakesNameKindAndValuesOnly) {
    Preset src;
    src.setName("Lead");
    src.setKind(2);
    src.setAuthor("someone");
    src.setDatabaseId(17);
    for (int i = 0; i < 725; ++i)
        src.setValue(i, 0.25f);

    Preset all;
    all.copyCore(src, 0);
    EXPECT_STREQ(all.getName(), "Lead");
    EXPECT_EQ(all.getKind(), 2);
    EXPECT_EQ(all.values()[724], 0.25f);
    EXPECT_EQ(all.getAuthor(), "");
    EXPECT_EQ(all.getDatabaseId(), -2);

    Preset part;
    // The second argument is the number of values to copy, with 0 standing for all of them. With
    // 714, indices 0 to 713 are copied and the rest keep their initial 0.
    part.copyCore(src, 714);
    EXPECT_EQ(part.values()[713], 0.25f);
    EXPECT_EQ(part.values()[714], 0.0f);
    EXPECT_EQ(part.values()[724], 0.0f);

    Preset whole;
    whole.copyFrom(src);
    EXPECT_EQ(whole.getAuthor(), "someone");
    EXPECT_EQ(whole.getDatabaseId(), 17);
}

TEST(Preset, DigestIgnoresWheelsAndCountsThousandths) {
    Preset p;
    // Pins the digest of an untouched preset, so any change to the digest's input or to its hash
    // is noticed here.
    EXPECT_EQ(p.parameterDigest(), "306E6C9730B9FF637FF5BF6F2A47067C11B2EFC578F5C67463D5C31AE250DF24");

    Preset a, b;
    // Values enter the digest as whole thousandths with the rest cut off: 0.9999 gives 999, the
    // same as 0.999.
    a.setValue(3, 0.9999f);
    b.setValue(3, 0.999f);
    EXPECT_EQ(a.parameterDigest(), b.parameterDigest());

    Preset wheels;
    for (int i = 720; i < 725; ++i)
        wheels.setValue(i, 0.7f);
    EXPECT_EQ(wheels.parameterDigest(), p.parameterDigest());

    Preset tiny;
    // -0.4 thousandths is cut toward zero. Rounding down would make it -1 and change the digest.
    tiny.setValue(0, -0.0004f);
    EXPECT_EQ(tiny.parameterDigest(), p.parameterDigest());

    Preset changed;
    // 719 is the last index that counts; the five after it are left out.
    changed.setValue(719, 0.5f);
    EXPECT_NE(changed.parameterDigest(), p.parameterDigest());

    Preset odd;
    // Neither value fits an integer, and converting such a float directly is undefined in C++. The
    // test asks only for a digest of full length, not for a certain one.
    odd.setValue(1, std::numeric_limits<float>::quiet_NaN());
    odd.setValue(2, 1e30f);
    EXPECT_EQ(odd.parameterDigest().size(), 64u);
}

class PresetWithBank : public ::testing::Test {
protected:
    void SetUp() override { buildParameterRegistry(*bank); }
    std::unique_ptr<Bank> bank = std::make_unique<Bank>();
};

TEST_F(PresetWithBank, ClampValuesFollowsEachParameterKind) {
    const int volume = findParameterIndex("volume");
    const int mode = findParameterIndex("mode"); // 6 items, steps 1000
    const int oct = findParameterIndex("osc1_oct"); // 9 items, steps 0
    ASSERT_GE(volume, 0);
    ASSERT_GE(mode, 0);
    ASSERT_GE(oct, 0);

    struct Case {
        int index;
        float in;
        float out;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A list parameter ends at its last item, so mode with 6 items is limited to 5/999 =
    // 0.005005005, while a choice such as osc1_oct uses the full 0..1. Clamping does not snap to
    // items: 0.0035 lies between items 3 and 4 and stays. NaN becomes 0.
    const Case cases[] = {
        {volume, -0.5f, 0.0f}, {volume, 1.7f, 1.0f},        {volume, nan, 0.0f},
        {volume, 0.3f, 0.3f},  {mode, 1.0f, 0.005005005f},  {mode, 0.0035f, 0.0035f},
        {oct, 1.0f, 1.0f},     {oct, 2.0f, 1.0f},           {oct, -3.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Preset p;
        p.setValue(c.index, c.in);
        p.clampValues(*bank);
        EXPECT_FLOAT_EQ(p.values()[c.index], c.out) << "index " << c.index << " in " << c.in;
    }
    // The live records are not touched by clamping a preset.
    const float live = bank->parameterDescriptor(mode)->value;
    Preset p;
    p.setValue(mode, 1.0f);
    p.clampValues(*bank);
    EXPECT_EQ(bank->parameterDescriptor(mode)->value, live);
}

TEST(PresetReference, CompactJsonInFixedOrder) {
    PresetReference r;
    r.id = 12;
    r.name = "Pad";
    r.type = 0;
    r.index = -1;
    r.relPath = "Pads";
    r.filename = "Pad.opf2";
    r.factory = false;
    r.favourite = true;
    r.dirId = 4;
    // The favourite flag and the folder id are set above but do not appear in the text, and
    // factory is written as 0 or 1 instead of a JSON boolean.
    EXPECT_EQ(r.toJson(),
              R"({"name":"Pad","type":0,"index":-1,"rel_path":"Pads","filename":"Pad.opf2","factory":0,"id":12})");
    r.factory = true;
    r.name = "Say \"hi\"";
    EXPECT_EQ(r.toJson(),
              R"({"name":"Say \"hi\"","type":0,"index":-1,"rel_path":"Pads","filename":"Pad.opf2","factory":1,"id":12})");
}

TEST(PresetHelpers, LineSeparatorsAndFactoryFolder) {
    EXPECT_EQ(replaceLineSeparators("plain text"), "plain text");
    // The three bytes E2 80 A8 are the UTF-8 form of U+2028, the line separator. Each such group
    // becomes a single newline.
    EXPECT_EQ(replaceLineSeparators("one\xE2\x80\xA8two\xE2\x80\xA8"), "one\ntwo\n");
    const std::string folder = getFactoryPresetsFolder();
    EXPECT_NE(folder.find("Factory Presets/"), std::string::npos);
    EXPECT_EQ(folder.back(), '/');
}

} // namespace
} // namespace orvik
