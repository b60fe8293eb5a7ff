/*
 * Checks how the state of one plugin instance is turned into a byte blob for the host and read
 * back. The blob is one JSON document, deflated, written as Base64 and closed by a NUL. Tests
 * either save from one wired instance and load into a second, or build the blob from hand-written
 * JSON to reach input a save would not produce. Loads are judged by what reaches the bank, the
 * parameter descriptors, the tuning and the chunk's own settings. A refused load must leave the
 * values and the instance uuid as they were.
 */
#include "core/Config.h"
#include "core/MicrotuningState.h"
#include "core/params/ParameterRegistry.h"
#include "platform/kit/Codec.h"
#include "presets/Bank.h"
#include "presets/Chunk.h"
#include "workspace/MetadataStorage.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace orvik {
namespace {

// One instance's worth of what the host state touches, wired as the core wires it.
struct ChunkInstance {
    // The chunk is given the addresses of its sibling members, so an instance has to stay where it
    // was built; the tests keep each one as a local variable.
    ChunkInstance() {
        buildParameterRegistry(*bank);
        bank->initPresets();
        chunk.setMetadataStorage(&storage);
        chunk.setBank(bank.get());
        chunk.setConfig(&config);
        chunk.setMicrotuning(&tuning);
    }
    // Returns a copy, so a snapshot taken before setState can still be compared after the load has
    // written to the bank's own array.
    std::vector<float> currentValues() const {
        const float* v = bank->preset(-1)->values();
        return std::vector<float>(v, v + Bank::kValueCount);
    }

    std::unique_ptr<Bank> bank = std::make_unique<Bank>();
    MicrotuningState tuning;
    Config config;
    MetadataStorage storage;
    // Declared last and therefore destroyed first, while the bank, tuning, config and storage it
    // was pointed at still exist.
    Chunk chunk;
};

// Wraps any text in the same envelope a save uses, so a test reaches the JSON stage of setState
// with text of its own choice. The closing NUL is part of the blob and counts in its size.
std::vector<uint8_t> blobOf(const std::string& json) {
    const auto text = kit::deflateToBase64(json);
    std::vector<uint8_t> blob(text->begin(), text->end());
    blob.push_back(0);
    return blob;
}

// Undoes the envelope. The length includes the closing NUL, which is not Base64 and is left out,
// so length must be at least 1. Text that does not inflate comes back empty, and parsing that as
// JSON throws, which fails the test.
std::string documentOf(const uint8_t* blob, int length) {
    const auto text = kit::inflateFromBase64(std::string_view(reinterpret_cast<const char*>(blob), length - 1));
    return text ? *text : std::string();
}

class ChunkTest : public ::testing::Test {
protected:
    test::ScopedKnownFolders folders;
};

TEST_F(ChunkTest, BlobIsCompactJsonDeflatedAsBase64WithClosingNul) {
    ChunkInstance a;
    const uint8_t* blob = nullptr;
    // The returned pointer is the chunk's own buffer, not a copy for the caller, and the length
    // counts the closing NUL.
    const int length = a.chunk.getState(&blob);
    ASSERT_GT(length, 1);
    ASSERT_EQ(blob, a.chunk.getStateBuffer());
    EXPECT_EQ(blob[length - 1], 0);
    // Equal lengths prove that no earlier NUL cuts the text short for a reader that treats it as a
    // C string.
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(blob)), static_cast<std::size_t>(length - 1));

    const std::string doc = documentOf(blob, length);
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test.
    EXPECT_EQ(doc.rfind("{\"preset\":{\"params\":[", 0), 0u);
    // JSON escapes line breaks inside strings, so a raw one could come only from indentation.
    EXPECT_EQ(doc.find('\n'), std::string::npos);
    // ordered_json keeps members in document order. The plain json type sorts them by name, which
    // would make the comparison of key order below meaningless.
    const auto j = nlohmann::ordered_json::parse(doc);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    const std::vector<std::string> expected = {"preset",  "plug_uuid",       "selected_bank",   "gui_scale",
                                               "perf_panel_show", "theme_id", "version",      "scala",
                                               "uuid",    "preset_path_obj", "factory_expanded", "preset_meta",
                                               "preset_manager"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(j["preset"]["params"].size(), 725u);
    EXPECT_EQ(j["version"], "1.5.21-5399");
    // A UUID in text form has 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(j["plug_uuid"].get<std::string>().size(), 36u);
}

TEST_F(ChunkTest, ControllerValuesSitBetweenPresetAndUuid) {
    ChunkInstance a;
    float controllers[3] = {0.25f, 0.5f, 1.0f};
    // Without this call the document has no "ctrl" member, as the key list in the previous test
    // shows.
    a.chunk.setControllerValues(controllers, 3);
    const uint8_t* blob = nullptr;
    const int length = a.chunk.getState(&blob);
    const auto j = nlohmann::ordered_json::parse(documentOf(blob, length));
    auto it = j.begin();
    EXPECT_EQ(it.key(), "preset");
    ++it;
    ASSERT_EQ(it.key(), "ctrl");
    // The three values are exact in binary, so they survive the trip through text unchanged.
    EXPECT_EQ(it.value()["params"], nlohmann::json::parse("[0.25,0.5,1]"));
    ++it;
    EXPECT_EQ(it.key(), "plug_uuid");
}

TEST_F(ChunkTest, RoundTripRestoresValuesSettingsMetadataAndTuning) {
    ChunkInstance a;
    // Neighbouring parameters get different values, so a list restored one place off would show.
    // Index 23, for example, gets 0.3.
    for (int i = 0; i < Bank::kValueCount; ++i)
        a.bank->parameterDescriptor(i)->setNormalized(static_cast<float>(i % 10) * 0.1f);
    Preset* current = a.bank->currentPreset();
    current->setName("Round Trip");
    current->setAuthor("author");
    current->setVendor("vendor");
    // The three escaped bytes are U+2028, the line separator, in UTF-8; the notes must keep it as
    // it is.
    current->setNotes("line one\xE2\x80\xA8line two");
    current->setTags({"Pad", "Warm"});
    // The "id" in this text is what getDatabaseId is expected to give after the load. A reference
    // is taken over only when the saved workspace matches, which holds here because both instances
    // have the same storage identity.
    current->setReference(R"({"name":"Round Trip","type":0,"index":-1,"rel_path":"P","filename":"R.opf2","factory":0,"id":42})");
    a.chunk.setGuiScale(2);
    a.chunk.setThemeId(3);
    a.chunk.setPerfPanelShown(0);
    a.chunk.setFactoryExpanded(0);
    a.chunk.setSelectedBank("Mine");
    // One step of each kind: the first is given as 100 cents, the second as the ratio 3/2.
    a.tuning.setSteps({{0, 0, 0, 100.0}, {1, 3, 2, 0.0}});
    a.tuning.refNote = 60;
    a.tuning.selectedFile = "two.scl";

    const uint8_t* blob = nullptr;
    const int length = a.chunk.getState(&blob);
    ASSERT_GT(length, 0);
    // Copies the blob out of the chunk's buffer, so the bytes no longer depend on what instance a
    // does next.
    const std::vector<uint8_t> saved(blob, blob + length);

    ChunkInstance b;
    ASSERT_TRUE(b.chunk.setState(saved.data(), static_cast<int>(saved.size())));
    const auto want = a.currentValues();
    const auto got = b.currentValues();
    for (int i = 0; i < Bank::kValueCount; ++i) {
        // Six significant digits travel in the text.
        ASSERT_NEAR(got[i], want[i], 1e-6) << i;
        // The preset's values and the descriptors' values are held apart, so a load has to reach
        // both.
        ASSERT_NEAR(b.bank->parameterDescriptor(i)->value, a.bank->parameterDescriptor(i)->value, 1e-6) << i;
    }
    const Preset* restored = b.bank->currentPreset();
    EXPECT_STREQ(restored->getName(), "Round Trip");
    EXPECT_EQ(restored->getAuthor(), "author");
    EXPECT_EQ(restored->getVendor(), "vendor");
    EXPECT_EQ(restored->getNotes(), current->getNotes());
    EXPECT_EQ(restored->getTags(), current->getTags());
    EXPECT_EQ(restored->getDatabaseId(), 42);
    // Compared as parsed JSON, because spacing and member order in the text do not matter.
    EXPECT_EQ(nlohmann::json::parse(restored->getReference()), nlohmann::json::parse(current->getReference()));
    EXPECT_EQ(b.chunk.getGuiScale(), 2);
    EXPECT_EQ(b.chunk.themeId(), 3);
    EXPECT_EQ(b.chunk.isPerfPanelShown(), 0);
    EXPECT_EQ(b.chunk.getFactoryExpanded(), 0);
    EXPECT_EQ(b.chunk.getSelectedBank(), "Mine");
    EXPECT_EQ(b.chunk.pluginInstanceUuid(), a.chunk.pluginInstanceUuid());
    ASSERT_EQ(b.tuning.stepCount(), 2);
    EXPECT_EQ(b.tuning.refNote, 60);
    EXPECT_EQ(b.tuning.selectedFile, "two.scl");
    // The ratio 3/2 in semitones is 12 * log2(1.5), about 7.01955.
    EXPECT_FLOAT_EQ(b.tuning.getTable()[2], 7.0195494f);

    // Writing the restored state again gives the same document.
    const uint8_t* again = nullptr;
    const int againLength = b.chunk.getState(&again);
    // This needs the instance uuid to be carried over too, and the rounding to six digits to be
    // settled after one trip. The documents are compared instead of the Base64 text, so the check
    // is about content and not about compression.
    EXPECT_EQ(documentOf(again, againLength), documentOf(saved.data(), length));
}

TEST_F(ChunkTest, OutOfRangeSettingsTakeTheirDefaults) {
    // The numbers after the JSON are what the getters must return once it is loaded.
    struct Case {
        const char* json;
        int scale, theme, perf, expanded, current;
    };
    // The accepted limits show in the rows. A scale of 7 becomes 1 while 3 is kept, a theme of 5
    // or -1 becomes 0 while 4 is kept, and a current preset of 200 becomes 0 while 127 is kept.
    // "perf_panel_show" is not limited in this way, since 5 stays 5, and a "factory_expanded" of 2
    // turns into -1. None of these values makes the load itself fail.
    const Case cases[] = {
        {R"({"gui_scale":7,"theme_id":-1,"factory_expanded":2,"perf_panel_show":0})", 1, 0, 0, -1, 0},
        {R"({"gui_scale":3,"theme_id":4,"factory_expanded":1})", 3, 4, 1, 1, 0},
        // Without "factory_expanded" the instance keeps its own state.
        {R"({"theme_id":5,"preset":{"current":200}})", 1, 0, 1, 1, 0},
        {R"({"preset":{"current":127},"perf_panel_show":5})", 1, 0, 5, 1, 127},
    };
    for (const Case& c : cases) {
        // A new instance for each row, so a setting that a row leaves out shows its starting value
        // and not what the row before it loaded.
        ChunkInstance a;
        const auto blob = blobOf(c.json);
        ASSERT_TRUE(a.chunk.setState(blob.data(), static_cast<int>(blob.size()))) << c.json;
        EXPECT_EQ(a.chunk.getGuiScale(), c.scale) << c.json;
        EXPECT_EQ(a.chunk.themeId(), c.theme) << c.json;
        EXPECT_EQ(a.chunk.isPerfPanelShown(), c.perf) << c.json;
        EXPECT_EQ(a.chunk.getFactoryExpanded(), c.expanded) << c.json;
        EXPECT_EQ(a.chunk.getCurrentPresetIndex(), c.current) << c.json;
    }
}

TEST_F(ChunkTest, ShortParameterListChangesOnlyItsOwnValues) {
    ChunkInstance a;
    const auto before = a.currentValues();
    // Ten entries cover indexes 0 to 9, the last being text where a number belongs. The short list
    // is accepted, and index 10 onwards is not reset.
    const auto blob = blobOf(R"({"preset":{"params":[0.1,0.1,0.1,0.1,0.1,0.1,0.1,0.1,0.1,"junk"]}})");
    ASSERT_TRUE(a.chunk.setState(blob.data(), static_cast<int>(blob.size())));
    const auto after = a.currentValues();
    EXPECT_EQ(after[9], 0.0f); // text that does not parse reads as 0
    // Exact comparison is right here, because these values never went through text.
    for (int i = 10; i < Bank::kValueCount; ++i)
        ASSERT_EQ(after[i], before[i]) << i;
}

TEST_F(ChunkTest, VstHeaderIsSkippedOnlyOnLongData) {
    ChunkInstance a;
    a.bank->parameterDescriptor(9)->setNormalized(0.75f);
    const uint8_t* blob = nullptr;
    const int length = a.chunk.getState(&blob);
    // The marker may stand in either byte order, so both spellings are tried.
    for (const char* magic : {"VstW", "WtsV"}) {
        // Builds 48 header bytes followed by a complete blob. Apart from the four marker bytes the
        // header stays zero, so the load cannot depend on its other fields.
        std::vector<uint8_t> data(48 + static_cast<std::size_t>(length), 0);
        std::memcpy(data.data(), magic, 4);
        std::memcpy(data.data() + 48, blob, static_cast<std::size_t>(length));
        ChunkInstance b;
        ASSERT_TRUE(b.chunk.setState(data.data(), static_cast<int>(data.size()))) << magic;
        EXPECT_FLOAT_EQ(b.bank->parameterDescriptor(9)->value, 0.75f);
    }
    // 60 bytes would leave 12 after a 48-byte header, yet this must fail. The data also has no
    // closing NUL, so its end is known from the length alone.
    std::vector<uint8_t> shortData(60, 'A');
    std::memcpy(shortData.data(), "VstW", 4);
    ChunkInstance c;
    EXPECT_FALSE(c.chunk.setState(shortData.data(), static_cast<int>(shortData.size())));
}

TEST_F(ChunkTest, CorruptBlobsFailAndChangeNothing) {
    ChunkInstance source;
    source.bank->parameterDescriptor(9)->setNormalized(0.75f);
    const uint8_t* good = nullptr;
    const int goodLength = source.chunk.getState(&good);
    // Drops the closing NUL, so that cutting and appending below work on the Base64 text itself.
    const std::string goodText(reinterpret_cast<const char*>(good), goodLength - 1);

    std::vector<std::vector<uint8_t>> blobs;
    // Blobs added this way have no closing NUL, while those made by blobOf have one.
    auto add = [&](const std::string& s) { blobs.emplace_back(s.begin(), s.end()); };
    add("not base64 at all!");
    add(goodText.substr(0, goodText.size() / 2));         // truncated stream
    add(goodText.substr(0, goodText.size() - 9) + "AAAA"); // damaged tail
    // Valid Base64 whose bytes are no deflate stream, so the failure comes one stage later than
    // for the first entry.
    add(kit::base64Encode(std::string("plain text, not deflated")));
    // This entry and the next two inflate correctly and must be refused by the JSON stage: text
    // that is not JSON, an array where an object is needed, and an empty text.
    blobs.push_back(blobOf("this is not JSON"));
    blobs.push_back(blobOf("[1,2,3]"));
    blobs.push_back(blobOf(""));
    blobs.push_back(std::vector<uint8_t>{0});
    // 0xFF is not a Base64 character, and no NUL marks an end in this long run.
    blobs.push_back(std::vector<uint8_t>(100000, 0xFF));

    for (std::size_t k = 0; k < blobs.size(); ++k) {
        ChunkInstance a;
        const auto before = a.currentValues();
        const std::string uuid = a.chunk.pluginInstanceUuid();
        EXPECT_FALSE(a.chunk.setState(blobs[k].data(), static_cast<int>(blobs[k].size()))) << "blob " << k;
        EXPECT_EQ(a.currentValues(), before) << "blob " << k;
        // An unchanged uuid and unchanged values show that a blob is checked completely before
        // anything is taken from it.
        EXPECT_EQ(a.chunk.pluginInstanceUuid(), uuid) << "blob " << k;
        EXPECT_EQ(a.chunk.getGuiScale(), 1) << "blob " << k;
    }
    ChunkInstance a;
    // A null pointer fails even with a positive length, and a valid pointer fails with a length of
    // zero or less.
    EXPECT_FALSE(a.chunk.setState(nullptr, 10));
    EXPECT_FALSE(a.chunk.setState(good, 0));
    EXPECT_FALSE(a.chunk.setState(good, -5));
}

// The largest state an instance writes fits under the cap and loads; a blob whose text
// is larger than the cap is refused before it is parsed, with nothing changed.
TEST_F(ChunkTest, StateTextIsBoundedByTheLargestRealState) {
    ChunkInstance source;
    for (int i = 0; i < Bank::kValueCount; ++i)
        source.bank->preset(-1)->values()[i] = 0.0000123457f; // "1.23457e-05", the longest text
    source.bank->recallCurrent();
    Preset* meta = source.bank->preset(source.bank->currentIndex());
    meta->setName(std::string(24, 'n'));
    // Quotes, backslashes and line breaks take two characters each in JSON, so 256 of them fill
    // 512 and the 4096 line breaks in the notes fill 8192.
    meta->setAuthor(std::string(256, '"'));
    meta->setVendor(std::string(256, '\\'));
    meta->setBank(std::string(256, 'b'));
    meta->setNotes(std::string(4096, '\n'));
    // Base64 writes four characters for every three bytes, so this length is 43691 groups, enough
    // for 131072 bytes.
    meta->setIcon(std::string(174764, 'A')); // the Base64 of the largest icon file taken
    meta->setTags(std::vector<std::string>(5, std::string(64, 't')));
    source.chunk.setSelectedBank(std::string(256, 's'));
    std::vector<MicrotuningStep> steps(40000);
    for (MicrotuningStep& step : steps) {
        step.type = 1;
        // Both numbers have ten digits, the most a positive 32-bit int can have, so each step
        // takes as much text as possible.
        step.numerator = 2147483647;
        step.denominator = 2147483646;
    }
    source.tuning.setSteps(steps);
    source.tuning.selectedFile = std::string(1024, 'f');
    const uint8_t* blob = nullptr;
    const int length = source.chunk.getState(&blob);
    ASSERT_GT(length, 0);
    EXPECT_LT(documentOf(blob, length).size(), Chunk::kMaxStateTextBytes);
    ChunkInstance target;
    ASSERT_TRUE(target.chunk.setState(blob, length));
    EXPECT_EQ(target.tuning.stepCount(), 40000);
    EXPECT_EQ(target.bank->preset(target.bank->currentIndex())->getIcon().size(), 174764u);

    // A blob of a few kilobytes that inflates to just over the cap: "preset" with a
    // huge list of values.
    std::string hostile = R"({"preset":{"params":[)";
    // Stops with the text two or three bytes below the cap. The four closing characters then bring
    // it to one or two bytes above, so the refusal is tested right at the limit.
    while (hostile.size() + 4 <= Chunk::kMaxStateTextBytes)
        hostile += "0,";
    hostile += "0]}}";
    ASSERT_GT(hostile.size(), Chunk::kMaxStateTextBytes);
    const auto bytes = blobOf(hostile);
    // The repeated text compresses very well. The blob itself is therefore small, and only the
    // inflated size gives a reason to refuse it.
    ASSERT_LT(bytes.size(), 65536u);
    ChunkInstance a;
    const auto before = a.currentValues();
    const std::string uuid = a.chunk.pluginInstanceUuid();
    EXPECT_FALSE(a.chunk.setState(bytes.data(), static_cast<int>(bytes.size())));
    EXPECT_EQ(a.currentValues(), before);
    EXPECT_EQ(a.chunk.pluginInstanceUuid(), uuid);
}

TEST_F(ChunkTest, ReferenceAndBrowserStateNeedTheSameWorkspace) {
    ChunkInstance a;
    // The uuid names a different workspace, so the reference is dropped while values, tuning and
    // metadata still load. "scala" is a JSON document inside a JSON string, which is why its
    // quotes are escaped.
    const auto blob = blobOf(
        R"({"preset":{"params":[0.5]},"uuid":"another-workspace","scala":"{\"ref_note\":61}",)"
        R"("preset_path_obj":{"id":7},"preset_meta":{"name":"Other","tags":["a",1,"b","c","d","e","f"]}})");
    ASSERT_TRUE(a.chunk.setState(blob.data(), static_cast<int>(blob.size())));
    const Preset* p = a.bank->currentPreset();
    EXPECT_EQ(p->getDatabaseId(), -2);
    EXPECT_TRUE(p->getReference().empty());
    EXPECT_STREQ(p->getName(), "Other");
    // The number among the tags is skipped without using up a place, and the list ends after five
    // texts, so "f" is dropped.
    EXPECT_EQ(p->getTags(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(a.tuning.refNote, 61);
    EXPECT_FLOAT_EQ(p->values()[0], 0.5f);

    // The same workspace (this build's closed storage has the empty identity).
    ChunkInstance b;
    const auto same = blobOf(R"({"uuid":"","preset_path_obj":{"name":"X"}})");
    ASSERT_TRUE(b.chunk.setState(same.data(), static_cast<int>(same.size())));
    // A reference without an "id" gives -1, which differs from the -2 of a preset that has no
    // reference.
    EXPECT_EQ(b.bank->currentPreset()->getDatabaseId(), -1);
    EXPECT_EQ(b.bank->currentPreset()->getReference(), R"({"name":"X"})");
}

TEST_F(ChunkTest, HostNameKeepsTheFirstWordInLowerCase) {
    // Setting the host name needs no bank, config or storage, so a bare chunk is enough.
    Chunk chunk;
    // The leading blanks are skipped first; otherwise the first word would come out empty.
    chunk.setHostName("  Bitwig Studio 5");
    EXPECT_EQ(chunk.getHostName(), "bitwig");
    chunk.setHostName("REAPER");
    EXPECT_EQ(chunk.getHostName(), "reaper");
    chunk.setHostName("");
    EXPECT_EQ(chunk.getHostName(), "");
}

} // namespace
} // namespace orvik
