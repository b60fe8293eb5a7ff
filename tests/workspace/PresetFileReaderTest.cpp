/*
 * Compares the workspace's way of reading preset files with what the preset package itself reads
 * and writes. For JSON files, the preset loader's result serves as the expected value, so the two
 * readers have to agree on odd and broken input as well. For the older formats, a real bank writes
 * the files, and a workspace scan then has to index them with the right names, slots and tags.
 */
#include "WorkspaceFixture.h"

#include "core/params/ParameterRegistry.h"
#include "presets/Bank.h"
#include "presets/JsonPresetFile.h"
#include "presets/Preset.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<Bank> configuredBank() {
    auto bank = std::make_unique<Bank>();
    buildParameterRegistry(*bank);
    bank->initPresets();
    return bank;
}

// The workspace's reader of JSON presets skips the parameter values; what it does
// read must equal what the preset loader reads.
TEST(PresetFileReader, JsonPresetsReadAsThePresetLoaderReadsThem) {
    TempFolder folder;
    auto bank = configuredBank();
    const fs::path dir = folder.path();
    writeJsonPreset(dir / "Plain.opf2", "Anna", {"Bass", "Warm"}, true);
    writeJsonPreset(dir / "Seven.opf2", "", {"a", "b", "c", "d", "e", "f", "g"});
    writeJsonPreset(dir / "A name of forty characters, ÄÖÜ äöü x.opf2", " Bo ");
    // Values of unexpected types are not given a fixed expected result here: whatever the loader
    // makes of them, the reader has to match. The same holds for the repeated author key in the
    // next file.
    writeText(dir / "Odd.opf2", R"({"favorite": "Yes", "tags": ["x", 3, "y"], "author": 7, "parameters": []})");
    writeText(dir / "True.opf2", R"({"favorite": true, "author": "A", "author": "B"})");
    writeText(dir / "Array.opf2", R"(["not", "an", "object"])");
    writeText(dir / "Broken.opf2", R"({"author": )");

    StandardPresetFileReader reader;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        std::string error;
        std::unique_ptr<Preset> expected(loadJsonPresetFile(path, *bank, error));
        std::unique_ptr<Preset> read = reader.readJsonPreset(path, bank.get());
        // Both must fail on the same files. The assertion ends the test on a mismatch, so past the
        // check below neither pointer is null.
        ASSERT_EQ(read == nullptr, expected == nullptr);
        if (!expected)
            continue;
        EXPECT_STREQ(read->getName(), expected->getName());
        EXPECT_EQ(read->isFavorite(), expected->isFavorite());
        EXPECT_EQ(read->getAuthor(), expected->getAuthor());
        EXPECT_EQ(read->getTags(), expected->getTags());
    }
}

// The older formats as the preset package writes them, read through the standard reader.
TEST(PresetFileReader, ScanIndexesRealOlderFiles) {
    TestWorkspace ws;
    auto bank = configuredBank();
    bank->preset(0)->setName("Soft Pad");
    bank->preset(5)->setName("Acid Bass");
    bank->recallCurrent();
    fs::create_directories(ws.user() / "Banks");
    ASSERT_TRUE(bank->saveBankFile((ws.user() / "Banks" / "Set.obf").string().c_str(), false));

    // The blob is written from the selected preset, so this selection is what makes Old.opf hold
    // "Acid Bass".
    bank->selectPreset(5);
    std::size_t size = 0;
    const uint8_t* blob = bank->writePresetBlob(&size, false);
    ASSERT_NE(blob, nullptr);
    // The length is passed because the blob is binary and may contain zero bytes, at which a plain
    // C string would end.
    writeText(ws.user() / "Old.opf", std::string(reinterpret_cast<const char*>(blob), size));
    // Keeps the first 100 bytes to get a truncated file; the blob has to be at least that long.
    writeText(ws.user() / "Cut.opf", std::string(reinterpret_cast<const char*>(blob), 100));

    MetadataStorage storage;
    // Setting the workspace runs the scan, so the files must be on disk by now.
    ASSERT_TRUE(storage.setWorkspace(bank.get(), ws.user().string(), ws.factory().string()));
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset WHERE type=2;"), 128);
    // The stored index counts from 0, the number put before the name from 1.
    EXPECT_EQ(ws.text("SELECT name FROM vst_preset WHERE type=2 AND `index`=0;"), "1. Soft Pad");
    EXPECT_EQ(ws.text("SELECT name FROM vst_preset WHERE type=2 AND `index`=5;"), "6. Acid Bass");
    EXPECT_EQ(ws.text("SELECT name FROM vst_preset WHERE type=1;"), "Acid Bass");
    EXPECT_EQ(ws.number("SELECT count(1) FROM vst_preset WHERE type=1;"), 1) << "the cut file is skipped";
    // "Acid Bass" is counted twice, once as slot 5 of the bank and once as Old.opf, and its tag is
    // Synth. "Soft Pad" exists just in slot 0.
    EXPECT_EQ(ws.number("SELECT preset_count FROM vst_metadata WHERE value='Synth';"), 2);
    EXPECT_EQ(ws.number("SELECT preset_count FROM vst_metadata WHERE value='Pad';"), 1);
}

} // namespace
} // namespace orvik::test
