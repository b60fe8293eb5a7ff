/*
 * Runs the two folder converters, one to patches and one to older single presets, over a real
 * folder tree and inspects the archive each one fills. A test first writes files and opens the
 * library, then convert() walks the folder with the converter under test, closes the archive and
 * reads it back as a map from entry name to bytes. The tests compare entry names and counts, then
 * decode some entries and compare their sounds with the presets the library loaded from the same
 * files.
 */
#include "presets/PresetFileConverters.h"

#include "platform/kit/CkZip.h"
#include "presets/LegacyPresetFiles.h"
#include "presets/ScratchBank.h"
#include "presets/VoredavPatch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ConfiguredBank.h"
#include "LibraryFixture.h"
#include "PatchPresets.h"

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

void put(const fs::path& file, const std::string& text);

class PresetFileConvertersTest : public LibraryFixture {
protected:
    void SetUp() override { folder = user.root / "Pads"; }
    // Walks the folder with the converter and returns the archive's entries, name -> bytes.
    template <typename Op>
    std::map<std::string, std::string> convert() {
        // Each call writes the same out.zip, so the entries are read into memory before returning
        // and a test may convert twice.
        const fs::path out = exports / "out.zip";
        kit::CkZip archive;
        archive.NewZip(out.string());
        Op op(archive, folder.string(), *bank, *user.model);
        EXPECT_TRUE(walkDirectory(folder.string(), op, true));
        // The archive has to be written and closed before a second reader can open it.
        EXPECT_TRUE(archive.WriteZipAndClose());
        kit::CkZip read;
        EXPECT_TRUE(read.OpenZip(out.string()));
        std::map<std::string, std::string> entries;
        for (int i = 0; i < read.get_NumEntries(); ++i) {
            const auto entry = read.GetEntryByIndex(i);
            // Entries with equal names would share one slot of the map, so its size counts
            // distinct names and a clash between two presets shows up as a missing entry.
            EXPECT_TRUE(entry->UnzipToString(0, "utf-8", entries[entry->get_FileName()]));
        }
        return entries;
    }
    // Writes one JSON preset, one older preset and one bank, which is 130 presets in all, among
    // files that must be passed over: upper-case extensions, other file types, a folder named like
    // a preset and files too short to be read. The library is opened last, once the files are in
    // place.
    void writeMixedFolder() {
        writeJsonPreset(folder / "A.opf2", 1);
        writeOlderPreset(folder / "Sub" / "B.opf", "Bee", 2);
        writeOlderBank(folder / "Sub" / "C.obf", {"One", "a/b", "c\\d"}, 3);
        for (const char* other : {"X.OPF2", "notes.txt", "cover.png", "Sub/Empty.OBF"})
            put(folder / other, "not a preset");
        fs::create_directories(folder / "Empty.opf2"); // a folder, whatever its name
        put(folder / "Broken.obf", "obf");
        put(folder / "Short.opf", "too short for an older preset");
        user.open();
    }
    fs::path folder;
};

void put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    writeWholeFile(file, text);
}

std::vector<std::string> namesOf(const std::map<std::string, std::string>& entries) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : entries)
        names.push_back(name);
    return names;
}

TEST_F(PresetFileConvertersTest, PatchesNameEachPresetAfterItsFileOrBankSlot) {
    writeMixedFolder();
    const auto entries = convert<ConvertToVoredavFileOp>();
    // 1 + 1 + 128: a bank gives all its slots, including the 125 that were not named.
    ASSERT_EQ(entries.size(), 130u);
    EXPECT_EQ(entries.count("A.voredav"), 1u);
    EXPECT_EQ(entries.count("Sub/B.voredav"), 1u);
    EXPECT_EQ(entries.count("Sub/C.obf/1. One.voredav"), 1u);
    EXPECT_EQ(entries.count("Sub/C.obf/2. a_b.voredav"), 1u);
    EXPECT_EQ(entries.count("Sub/C.obf/3. c_d.voredav"), 1u);
    EXPECT_EQ(entries.count("Sub/C.obf/128. init128.voredav"), 1u);

    // Each entry is a patch of the file's sound.
    const auto library = user.presets();
    // Entry names count bank slots from 1 while library keys count from 0, so "2. a_b" is compared
    // with "#1".
    const struct {
        const char* entry;
        const char* preset;
    } sounds[] = {{"A.voredav", "Pads/A.opf2"}, {"Sub/B.voredav", "Pads/Sub/B.opf"}, {"Sub/C.obf/2. a_b.voredav", "Pads/Sub/C.obf/#1"}};
    for (const auto& s : sounds) {
        ASSERT_EQ(library.count(s.preset), 1u) << s.preset;
        Preset back;
        ASSERT_TRUE(importVoredavText(entries.at(s.entry), "x", back, *bank)) << s.entry;
        EXPECT_TRUE(sameSound(*library.at(s.preset), back, travelsInPatch)) << s.entry;
    }
}

TEST_F(PresetFileConvertersTest, OlderPresetsPutBankSlotsAtTheTopAndCopyOlderFiles) {
    writeMixedFolder();
    writeOlderBank(folder / "Other" / "D.obf", {}, 9);
    const auto entries = convert<ConvertToLegacyPresetFileOp>();
    // Two single presets and 128 slots from each bank. Since the slots land side by side at the
    // top, without a folder per bank, equal names must be told apart.
    ASSERT_EQ(entries.size(), 2u + 128u + 128u) << ::testing::PrintToString(namesOf(entries));
    EXPECT_EQ(entries.at("A.opf").size(), Bank::kPresetBlobSize);
    EXPECT_EQ(entries.at("Sub/B.opf"), readWholeFile(folder / "Sub" / "B.opf")) << "copied as it is";
    EXPECT_EQ(entries.count("2.a_b.opf"), 1u);
    EXPECT_EQ(entries.count("3.c_d.opf"), 1u);
    // Both banks' first slots share a name; neither is lost.
    EXPECT_EQ(entries.count("1.init.opf") + entries.count("1.One.opf"), 2u);
    EXPECT_EQ(entries.count("128.init128.opf"), 1u);
    // Both banks leave slot 128 with its initial name, so the second one gets a number before the
    // extension.
    EXPECT_EQ(entries.count("128.init128 (1).opf"), 1u);

    // The JSON preset's blob holds its sound.
    const auto scratch = makeScratchBank(*bank);
    const std::string& blob = entries.at("A.opf");
    // The blob is decoded into a scratch bank, which leaves the shared bank of the fixture as it
    // was. Unlike a patch, the blob is also held to the two filter modes, 102 and 106.
    ASSERT_TRUE(scratch->readPresetBlob(reinterpret_cast<const uint8_t*>(blob.data()), static_cast<int>(blob.size())));
    EXPECT_STREQ(scratch->currentPreset()->getName(), "A");
    const auto library = user.presets();
    EXPECT_TRUE(sameSound(*library.at("Pads/A.opf2"), *scratch->currentPreset(), [](int i) { return i < 720; }));
}

TEST_F(PresetFileConvertersTest, AFolderWithNoPresetsGivesNoEntries) {
    for (const char* other : {"X.OPF2", "notes.txt", "Deep/cover.png"})
        put(folder / other, "x");
    user.open();
    EXPECT_TRUE(convert<ConvertToVoredavFileOp>().empty());
    EXPECT_TRUE(convert<ConvertToLegacyPresetFileOp>().empty());
}

} // namespace
} // namespace orvik::test
