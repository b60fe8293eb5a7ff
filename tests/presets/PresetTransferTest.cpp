/*
 * Drives export and import of presets through the same entry points as the user interface, with
 * scripted file choices in place of the file dialogs. A test queues the paths to be chosen in
 * ui.selections, calls the transfer object, and then looks at the files on disk, the library's
 * presets and rows, and the collected messages. Two libraries are used: user is the source, and
 * fresh receives what was exported, so that a round trip cannot pass on leftovers. Sounds are
 * filled from seeds and compared with sameSound, using a filter for the parameters that a given
 * format keeps.
 */
#include "presets/PresetTransfer.h"

#include "platform/kit/CkZip.h"
#include "presets/ScratchBank.h"
#include "presets/VoredavPatch.h"
#include "support/ArchiveFixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "ConfiguredBank.h"
#include "LibraryFixture.h"
#include "PatchPresets.h"

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

// Opening words of the general import failure. Some messages go on with a reason in brackets, so
// tests that allow for one compare only the start.
const std::string kFailedImport = "Failed import presets into selected directory";

void putFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    writeWholeFile(file, text);
}

bool everyParameter(int) { return true; }
// What a JSON preset file keeps: all but the pitch wheel and the two global offsets.
bool keptInJson(int index) { return index != 720 && index < 723; }
// An older bank file keeps everything but the last slot's mod wheel, whose bytes the
// file's extension shares.
std::function<bool(int)> keptInBankSlot(int slot, bool (*kept)(int)) {
    // Both arguments are captured by value, so the returned filter may outlive the call. With slot
    // 127, index 721 is skipped even if kept() accepts it; with any other slot, kept() alone
    // decides.
    return [slot, kept](int index) { return kept(index) && !(slot == 127 && index == 721); };
}

// Matches the bank written by writeSourceLibrary, where only the first three slots are named: slot
// 0 is "K1", slot 3 is "init4" and slot 127 is "init128".
std::string slotName(int slot) { return slot < 3 ? "K" + std::to_string(slot + 1) : "init" + std::to_string(slot + 1); }

// The names of an archive's entries.
std::vector<std::string> entryNames(const fs::path& archive) {
    kit::CkZip zip;
    EXPECT_TRUE(zip.OpenZip(archive.string())) << archive;
    std::vector<std::string> names;
    for (int i = 0; i < zip.get_NumEntries(); ++i)
        names.push_back(zip.GetEntryByIndex(i)->get_FileName());
    // Sorted so that tests can compare whole lists without depending on the order in which entries
    // were added.
    std::sort(names.begin(), names.end());
    return names;
}

// Adds the source library and the scripted dialogs to the library fixture. Exports go through the
// user library, while importInto takes the library to import into, so one test can export from one
// and import into another.
class PresetTransferTest : public LibraryFixture {
protected:
    // "Pads" with presets of every kind, a sub-folder, a bank and a stray file, and a
    // folder beside it that is not exported.
    void writeSourceLibrary() {
        // Each file has its own seed, so presets that were swapped on the way would be found out
        // by their sound.
        writeJsonPreset(user.root / "Pads" / "Warm.opf2", 11);
        writeJsonPreset(user.root / "Pads" / "Sub" / "Glass.opf2", 12);
        writeOlderPreset(user.root / "Pads" / "Old.opf", "Old", 13);
        writeOlderBank(user.root / "Pads" / "Keys.obf", {"K1", "K2", "K3"}, 14);
        putFile(user.root / "Pads" / "readme.txt", "not a preset");
        writeJsonPreset(user.root / "Other" / "X.opf2", 15);
    }
    void exportSelection(int target, const std::string& typedName) {
        // Queues one answer for the file dialog. The typed name may lack an extension, since the
        // transfer adds the one that belongs to the target.
        ui.selections = {{(exports / typedName).string()}};
        user.transfer->exportSelection(target);
    }
    void importInto(Library& library, const std::vector<std::string>& paths) {
        ui.selections = {paths};
        library.transfer->importFiles();
    }
};

// A folder exported to each target and imported into a fresh library comes back as the
// same presets, within what the target's format keeps.
class ExportImportRoundTrip : public PresetTransferTest, public ::testing::WithParamInterface<int> {};

// Exports "Pads" from the user library, imports the result at the top of the empty one and
// compares each expected preset. The switch states, per target, where a preset must turn up and
// which parameters must survive. Archives and banks unpack into a folder named after their file,
// which is why the expected keys begin with "Pads/" again.
TEST_P(ExportImportRoundTrip, AFolderComesBackIntoAFreshLibrary) {
    const int target = GetParam();
    writeSourceLibrary();
    user.open();
    fresh.open();
    user.select("Pads");
    const std::string file = "Pads." + PresetTransfer::exportType(target).extension;
    exportSelection(target, "Pads");
    ASSERT_TRUE(fs::exists(exports / file)) << file;
    fresh.select("");
    importInto(fresh, {(exports / file).string()});
    EXPECT_TRUE(messages.texts.empty()) << ::testing::PrintToString(messages.texts);

    // Source key -> key in the fresh library, and what the format keeps.
    std::map<std::string, std::string> expected;
    bool (*kept)(int) = everyParameter;
    switch (target) {
    // The workspace archive carries the files themselves, so the keys do not change, a bank stays
    // a bank and the values are compared in full.
    case PresetTransfer::kWorkspaceArchive:
        for (const char* key : {"Pads/Warm.opf2", "Pads/Sub/Glass.opf2", "Pads/Old.opf"})
            expected[key] = key;
        for (int i = 0; i < 128; ++i)
            expected["Pads/Keys.obf/#" + std::to_string(i)] = "Pads/Keys.obf/#" + std::to_string(i);
        break;
    // Patches come back as JSON presets, so "Old.opf" turns into "Old.opf2". The bank becomes a
    // folder that keeps the name "Keys.obf", with files such as "1. K1.opf2" in it.
    case PresetTransfer::kPatchArchive:
        kept = travelsInPatch;
        expected = {{"Pads/Warm.opf2", "Pads/Warm.opf2"}, {"Pads/Sub/Glass.opf2", "Pads/Sub/Glass.opf2"},
                    {"Pads/Old.opf", "Pads/Old.opf2"}};
        for (int i = 0; i < 128; ++i)
            expected["Pads/Keys.obf/#" + std::to_string(i)] =
                "Pads/Keys.obf/" + std::to_string(i + 1) + ". " + slotName(i) + ".opf2";
        break;
    // Older presets stay older presets on import. Bank slots lose their folder here and land
    // directly in "Pads", for example as "1.K1.opf".
    case PresetTransfer::kLegacyPresetArchive:
        expected = {{"Pads/Warm.opf2", "Pads/Warm.opf"}, {"Pads/Sub/Glass.opf2", "Pads/Sub/Glass.opf"},
                    {"Pads/Old.opf", "Pads/Old.opf"}};
        for (int i = 0; i < 128; ++i)
            expected["Pads/Keys.obf/#" + std::to_string(i)] =
                "Pads/" + std::to_string(i + 1) + "." + slotName(i) + ".opf";
        break;
    default:
        // An older preset read into a bank slot takes the last three values from the
        // bank's fill values, not from its extension.
        kept = [](int index) { return index != 720 && index < 722; };
        // Only the two presets directly inside "Pads" are looked for; the sub-folder and the bank
        // are not part of this expectation.
        expected = {{"Pads/Old.opf", "Pads/Old.opf2"}, {"Pads/Warm.opf2", "Pads/Warm.opf2"}};
        break;
    }

    const auto source = user.presets();
    const auto back = fresh.presets();
    // A bank file has 128 slots whether filled or not, and importing it makes a preset of each
    // one. The other targets must bring back exactly the expected presets and no more.
    EXPECT_EQ(back.size(), target == PresetTransfer::kLegacyBank ? 128u : expected.size());
    for (const auto& [from, to] : expected) {
        ASSERT_EQ(source.count(from), 1u) << from;
        ASSERT_EQ(back.count(to), 1u) << to << " in " << ::testing::PrintToString(fresh.presets().size());
        // The last slot of the source bank is the only one compared without its mod wheel. Keys
        // that do not end in "#127" pass 0 as their slot, which leaves the filter unchanged.
        EXPECT_TRUE(sameSound(*source.at(from), *back.at(to), keptInBankSlot(from.ends_with("#127") ? 127 : 0, kept)))
            << from << " -> " << to;
    }
}

// A further target would need its value here and its own case in the test, as the default branch
// would otherwise judge it as a bank.
INSTANTIATE_TEST_SUITE_P(EveryTarget, ExportImportRoundTrip, ::testing::Values(0, 1, 2, 3));

TEST_F(PresetTransferTest, ExportPathsEndInExactlyOneExtension) {
    // An extension already typed is not doubled, and repeated ones are reduced to one. A bare
    // ".zip" is replaced by the full double extension. The comparison is case-sensitive, so
    // "Lead.OBF" gets a second ending, and "a.voredav" is kept whole because it does not end in
    // ".zip".
    const struct {
        const char* typed;
        const char* extension;
        const char* path;
    } cases[] = {{"Pads", "opf.zip", "Pads.opf.zip"},     {"Pads.zip", "opf.zip", "Pads.opf.zip"},
                 {"Pads.opf.zip", "opf.zip", "Pads.opf.zip"}, {"Pads.opf.zip.opf.zip", "opf.zip", "Pads.opf.zip"},
                 {"Lead.OBF", "obf", "Lead.OBF.obf"},    {"Lead.obf", "obf", "Lead.obf"},
                 {"a.owzip", "owzip", "a.owzip"},         {"a.voredav", "voredav.zip", "a.voredav.voredav.zip"}};
    for (const auto& c : cases)
        EXPECT_EQ(exportPathWithExtension(c.typed, c.extension), c.path) << c.typed;
    // A prefix is digits followed by a dot, and only one is taken off: "1.2.3" gives "2.3". A name
    // that would be empty afterwards, such as "12.", is left alone, and spaces around the result
    // are trimmed.
    const struct {
        const char* name;
        const char* stripped;
    } names[] = {{"12. Soft Pad", "Soft Pad"}, {"3.Bass", "Bass"}, {"12 Soft", "12 Soft"}, {"12.", "12."},
                 {" Lead ", "Lead"},          {"1.2.3", "2.3"}};
    for (const auto& n : names)
        EXPECT_EQ(stripIndexPrefix(n.name), n.stripped) << n.name;
}

TEST_F(PresetTransferTest, AWorkspaceArchiveHoldsOnlyPresetFilesBelowTheFolder) {
    writeSourceLibrary();
    putFile(user.root / "Pads" / "Sub" / "Song.voredav", "<x/>");
    fs::create_directories(user.root / "Pads" / "Empty");
    user.open();
    user.select("Pads");
    exportSelection(PresetTransfer::kWorkspaceArchive, "Pads");
    // Entry names are relative to the chosen folder, without "Pads/" in front. The text file, the
    // patch and the empty folder are left out.
    EXPECT_EQ(entryNames(exports / "Pads.owzip"),
              (std::vector<std::string>{"Keys.obf", "Old.opf", "Sub/Glass.opf2", "Warm.opf2"}));

    user.select("Pads/Keys.obf");
    exportSelection(PresetTransfer::kWorkspaceArchive, "Keys");
    EXPECT_EQ(entryNames(exports / "Keys.owzip"), std::vector<std::string>{"Keys.obf"});

    // A folder without presets is exported as an empty archive.
    user.select("Pads/Empty");
    exportSelection(PresetTransfer::kWorkspaceArchive, "Empty");
    EXPECT_TRUE(entryNames(exports / "Empty.owzip").empty());
    EXPECT_TRUE(messages.texts.empty()) << ::testing::PrintToString(messages.texts);
}

TEST_F(PresetTransferTest, ABankExportsAsItsSlotsOrAsItself) {
    writeSourceLibrary();
    user.open();
    user.select("Pads/Keys.obf");
    exportSelection(PresetTransfer::kLegacyPresetArchive, "Keys");
    const auto names = entryNames(exports / "Keys.opf.zip");
    ASSERT_EQ(names.size(), 128u);
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(std::count(names.begin(), names.end(), std::to_string(i + 1) + "." + slotName(i) + ".opf"), 1) << i;

    exportSelection(PresetTransfer::kPatchArchive, "Keys");
    EXPECT_EQ(entryNames(exports / "Keys.voredav.zip").size(), 128u);
    // rfind with position 0 tests whether the name starts with the text. In a patch archive the
    // slots sit in a folder named after the bank, even if the bank itself was selected.
    EXPECT_EQ(entryNames(exports / "Keys.voredav.zip").front().rfind("Keys.obf/", 0), 0u);

    exportSelection(PresetTransfer::kLegacyBank, "Copy");
    // A bank exported as a bank is a byte copy of the file, with no decoding in between.
    EXPECT_EQ(readWholeFile(exports / "Copy.obf"), readWholeFile(user.root / "Pads" / "Keys.obf"));
    // Never onto an existing file.
    putFile(exports / "Taken.obf", "keep me");
    exportSelection(PresetTransfer::kLegacyBank, "Taken");
    EXPECT_EQ(readWholeFile(exports / "Taken.obf"), "keep me");
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Failed to export bank 'Pads/Keys.obf'"});

    // A bank that cannot be read.
    messages.texts.clear();
    // The bank is damaged only after the library was opened and the bank selected, so the failure
    // comes up during the export. It must not leave a started archive behind.
    putFile(user.root / "Pads" / "Keys.obf", "obf damaged");
    exportSelection(PresetTransfer::kLegacyPresetArchive, "Damaged");
    EXPECT_FALSE(fs::exists(exports / "Damaged.opf.zip"));
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Failed to export presets from bank 'Pads/Keys.obf'"});
}

TEST_F(PresetTransferTest, AFolderBecomesABankOfItsFirstPresetsInLibraryOrder) {
    // Two presets more than a bank can hold, so the last two must be dropped. The numbers are
    // padded to three digits to make the order by name agree with the order by number.
    for (int i = 0; i < 130; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%03d. Sound.opf2", i + 1);
        writeJsonPreset(user.root / "Many" / name, 100 + static_cast<uint32_t>(i));
    }
    writeJsonPreset(user.root / "Few" / "12. Soft Pad.opf2", 1);
    writeJsonPreset(user.root / "Few" / "Bass.opf2", 2);
    user.open();
    const auto source = user.presets();

    user.select("Many");
    exportSelection(PresetTransfer::kLegacyBank, "Many");
    user.select("Few");
    exportSelection(PresetTransfer::kLegacyBank, "Few.obf");
    EXPECT_TRUE(messages.texts.empty()) << ::testing::PrintToString(messages.texts);

    auto many = makeScratchBank(*bank);
    ASSERT_TRUE(many->loadBankFile((exports / "Many.obf").string().c_str(), false));
    for (int i = 0; i < 128; ++i) {
        // The leading number is taken off when a preset goes into a slot, so all 128 slots carry
        // the same name.
        EXPECT_STREQ(many->preset(i)->getName(), "Sound") << i;
        char key[48];
        std::snprintf(key, sizeof key, "Many/%03d. Sound.opf2", i + 1);
        EXPECT_TRUE(sameSound(*source.at(key), *many->preset(i), keptInBankSlot(i, keptInJson))) << key;
    }
    auto few = makeScratchBank(*bank);
    ASSERT_TRUE(few->loadBankFile((exports / "Few.obf").string().c_str(), false));
    // "12. Soft Pad" sorts before "Bass" and so takes slot 0, without its number. Slots past the
    // two presets keep the initial name and sound of a bank.
    EXPECT_STREQ(few->preset(0)->getName(), "Soft Pad");
    EXPECT_STREQ(few->preset(1)->getName(), "Bass");
    EXPECT_STREQ(few->preset(2)->getName(), "init3");
    EXPECT_TRUE(sameSound(*source.at("Few/Bass.opf2"), *few->preset(1), keptInJson));
    EXPECT_TRUE(sameSound(*few->preset(127), *bank->preset(127), keptInBankSlot(127, everyParameter)))
        << "the init sound";
}

TEST_F(PresetTransferTest, NothingHappensWithoutAChosenFile) {
    writeSourceLibrary();
    user.open();
    user.select("Pads");
    for (int target = 0; target < 4; ++target) {
        // One empty answer stands for a dialog that was closed without a choice. The second call
        // finds no answer queued at all; both must end quietly.
        ui.selections = {{}};
        user.transfer->exportSelection(target);
        user.transfer->exportSelection(target); // no selector at all
    }
    ui.selections = {{}};
    user.transfer->importFiles();
    user.transfer->importFiles();
    EXPECT_TRUE(fs::is_empty(exports));
    EXPECT_TRUE(messages.texts.empty());
    // Two requests for each of the four targets and two for the import. Request 2 is therefore the
    // first one of target 1, and request 8 is the first import.
    ASSERT_EQ(ui.requests.size(), 10u);
    EXPECT_EQ(ui.requests[0].title, "Select output file name and format");
    EXPECT_EQ(ui.requests[0].defaultName, "Pads");
    EXPECT_EQ(ui.requests[2].types.at(0).description, "Quennel Patches Archive (*.voredav.zip)");
    EXPECT_EQ(ui.requests[8].title, "Select files to import");
    EXPECT_TRUE(ui.requests[8].multiple);
    std::vector<std::string> extensions;
    for (const FileExtension& type : ui.requests[8].types)
        extensions.push_back(type.extension + ":" + type.uniformTypeIdentifier);
    EXPECT_EQ(extensions, (std::vector<std::string>{"owzip:owzip", "opf2:opf2", "obf:obf", "opf:opf",
                                                     "voredav:voredav", "voredav.zip:zip", "opf.zip:zip"}));
}

TEST_F(PresetTransferTest, SingleFilesGetFreeNamesAndAreIndexed) {
    writeJsonPreset(user.root / "Pads" / "Pad.opf2", 1);
    writeJsonPreset(exports / "Pad.opf2", 2);
    writeJsonPreset(exports / "My.Lead.Soft.opf2", 3);
    writeOlderPreset(exports / "Old One.opf", "Inside Name", 4);
    Preset patchSound;
    fillWithPortableSound(patchSound, *bank, 5);
    std::string patch;
    exportVoredav(patchSound, *bank, patch);
    putFile(exports / "Big Bass.voredav", patch);
    user.open();
    user.select("Pads");
    const int64_t before = user.presetRows();
    // "Pad" is taken and becomes "Pad (1)". "My.Lead.Soft.opf2" is cut at its first dot and
    // becomes "My". The older preset is named after its file, not after the name stored in it.
    importInto(user, {(exports / "Pad.opf2").string(), (exports / "My.Lead.Soft.opf2").string(),
                      (exports / "Old One.opf").string(), (exports / "Big Bass.voredav").string()});
    EXPECT_TRUE(messages.texts.empty()) << ::testing::PrintToString(messages.texts);
    EXPECT_EQ(user.presetRows(), before + 4);
    const auto presets = user.presets();
    for (const char* key : {"Pads/Pad.opf2", "Pads/Pad (1).opf2", "Pads/My.opf2", "Pads/Old One.opf2", "Pads/Big Bass.opf2"})
        EXPECT_EQ(presets.count(key), 1u) << key;
    // A JSON preset is copied byte for byte, even when the copy gets another file name.
    EXPECT_EQ(readWholeFile(user.root / "Pads" / "Pad (1).opf2"), readWholeFile(exports / "Pad.opf2"));
    EXPECT_TRUE(sameSound(patchSound, *presets.at("Pads/Big Bass.opf2"), travelsInPatch));
    // No tag is set on the sound in this test; the word appears only in the file name "Big Bass",
    // and the import turns it into the tag.
    EXPECT_EQ(presets.at("Pads/Big Bass.opf2")->getTags(), std::vector<std::string>{"Bass"});
}

TEST_F(PresetTransferTest, OlderBanksBecomeFoldersOrAreCopied) {
    writeOlderBank(exports / "Factory.obf", {"Lead", "", "a/b", "Lead"}, 1);
    user.open();
    user.select("");
    const std::string bankFile = (exports / "Factory.obf").string();
    // The second import adds to the same "Factory" folder instead of making a new one. "Lead"
    // occurs twice in the bank, so the first pass uses "Lead" and "Lead (1)" and the second goes
    // on with "Lead (2)". The empty name becomes "init" and the slash in "a/b" becomes an
    // underscore.
    importInto(user, {bankFile});
    importInto(user, {bankFile});
    EXPECT_TRUE(messages.texts.empty()) << ::testing::PrintToString(messages.texts);
    const auto presets = user.presets();
    EXPECT_EQ(presets.size(), 256u);
    for (const char* key : {"Factory/Lead.opf2", "Factory/init.opf2", "Factory/a_b.opf2", "Factory/Lead (1).opf2",
                            "Factory/init5.opf2", "Factory/Lead (2).opf2", "Factory/init (1).opf2",
                            "Factory/init128 (1).opf2"})
        EXPECT_EQ(presets.count(key), 1u) << key;
    EXPECT_STREQ(presets.at("Factory/a_b.opf2")->getName(), "a_b");

    // With conversion off the bank is copied as it is.
    user.config.convertLegacyOnImport = 0;
    user.config.save();
    importInto(user, {bankFile});
    EXPECT_EQ(readWholeFile(user.root / "Factory.obf"), readWholeFile(bankFile));
    // The copied bank adds a row for each of its 128 slots to the 256 converted presets.
    EXPECT_EQ(user.presetRows(), 256 + 128);
}

TEST_F(PresetTransferTest, ArchivesUnpackIntoNewFoldersAndTheLibraryIsRescanned) {
    writeSourceLibrary();
    user.open();
    user.select("Pads");
    exportSelection(PresetTransfer::kWorkspaceArchive, "Sounds");
    // A patch archive with sub-folders, other files, duplicate names and entries that
    // would leave the folder.
    Preset sound;
    fillWithPortableSound(sound, *bank, 7);
    std::string patch;
    exportVoredav(sound, *bank, patch);
    // Written entry by entry so that it can hold names an ordinary export would not produce.
    // Backslashes count as folder separators, so the two "Other" patches have the same target and
    // the second becomes "B (1)". The plain folder entry "Deep/" is no preset but is not reported
    // either.
    writeRawZip(exports / "Mix.voredav.zip", {{"A.voredav", patch},
                                              {"Deep/", ""},
                                              {"Deep\\B.voredav", patch},
                                              {"Deep/B.voredav.txt", "x"},
                                              {"Other/B.voredav", patch},
                                              {"Other\\B.voredav", patch},
                                              {"../Escape.voredav", patch},
                                              {"/abs/Escape.voredav", patch},
                                              {"readme.txt", "x"}});
    fresh.open();
    fresh.select("");
    const std::string sounds = (exports / "Sounds.owzip").string();
    // The same archive is imported twice and must get a second folder, "Sounds (1)", rather than
    // be mixed into the first.
    importInto(fresh, {sounds, sounds, (exports / "Mix.voredav.zip").string()});
    // What the patch archive held besides patches is said once, entry by entry.
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Some entries of \"Mix.voredav.zip\" were not imported:\n"
                                                       "Deep/B.voredav.txt: not a patch file\n"
                                                       "../Escape.voredav: its name leads outside the folder\n"
                                                       "/abs/Escape.voredav: its name leads outside the folder\n"
                                                       "readme.txt: not a patch file"});
    const auto presets = fresh.presets();
    for (const char* key : {"Sounds/Warm.opf2", "Sounds (1)/Warm.opf2", "Sounds (1)/Sub/Glass.opf2",
                            "Sounds/Keys.obf/#5", "Mix/A.opf2", "Mix/Deep/B.opf2", "Mix/Other/B.opf2",
                            "Mix/Other/B (1).opf2"})
        EXPECT_EQ(presets.count(key), 1u) << key;
    // Each copy of "Sounds" holds three single presets and a bank of 128, which makes 131. The
    // patch archive adds four.
    EXPECT_EQ(presets.size(), 2u * 131u + 4u);
    EXPECT_TRUE(sameSound(sound, *presets.at("Mix/Deep/B.opf2"), travelsInPatch));
    EXPECT_FALSE(fs::exists(fresh.root / "Escape.opf2"));
    EXPECT_FALSE(fs::exists(folders.root() / "Escape.opf2"));
}

TEST_F(PresetTransferTest, AFailingFileEndsTheImportAndKeepsWhatCameBefore) {
    writeJsonPreset(exports / "First.opf2", 1);
    writeJsonPreset(exports / "Third.opf2", 3);
    putFile(exports / "x.owzip", "a text file, not an archive");
    putFile(exports / "notes.txt", "not a preset");
    writeOlderPreset(exports / "Good.opf", "Good", 4);
    putFile(exports / "Bad.opf", "too short");
    user.open();
    user.select("");
    const struct {
        std::string failing;
        std::vector<std::string> messages;
    } cases[] = {
        {"x.owzip", {"Error: Invalid archive file", kFailedImport}},
        {"notes.txt", {kFailedImport}},
        {"Bad.opf", {"Failed import preset Bad into selected directory"}},
        {"Missing.obf", {"Failed import bank Missing into selected directory"}},
        {"Missing.voredav", {kFailedImport}},
    };
    for (const auto& c : cases) {
        messages.texts.clear();
        // Removed before each round so that finding it afterwards proves this round's import wrote
        // it.
        fs::remove(user.root / "First.opf2");
        // The failing file stands between two good ones: the first must stay in the library and
        // the third must not be reached.
        importInto(user, {(exports / "First.opf2").string(), (exports / c.failing).string(),
                          (exports / "Third.opf2").string()});
        ASSERT_EQ(messages.texts.size(), c.messages.size()) << c.failing;
        for (std::size_t m = 0; m < c.messages.size(); ++m)
            EXPECT_EQ(messages.texts[m].rfind(c.messages[m], 0), 0u) << c.failing << ": " << messages.texts[m];
        EXPECT_TRUE(fs::exists(user.root / "First.opf2")) << c.failing;
        EXPECT_FALSE(fs::exists(user.root / "Third.opf2")) << c.failing;
    }
    EXPECT_EQ(user.presets().count("First.opf2"), 1u) << "indexed as it came in";

    // A missing older preset is passed over without a word.
    messages.texts.clear();
    // Unlike a missing bank or patch in the cases above, this one does not end the import, so the
    // file after it still comes in.
    importInto(user, {(exports / "Gone.opf").string(), (exports / "Good.opf").string()});
    EXPECT_TRUE(messages.texts.empty()) << ::testing::PrintToString(messages.texts);
    EXPECT_EQ(user.presets().count("Good.opf2"), 1u);
}

TEST_F(PresetTransferTest, TheFactoryLibraryTakesNoImports) {
    writeJsonPreset(exports / "First.opf2", 1);
    user.open();
    // Marks the current selection as part of the factory library, which is all the import needs to
    // refuse it before any row is added.
    user.model->selectedFolder.isFactory = true;
    importInto(user, {(exports / "First.opf2").string()});
    EXPECT_EQ(messages.texts, std::vector<std::string>{kFailedImport});
    EXPECT_EQ(user.presetRows(), 0);
}

// Hostile archives with the limits the import really uses: each is refused with a
// reason, and nothing is written anywhere (the library's own database aside).
TEST_F(PresetTransferTest, HostileArchivesWriteNothingAnywhere) {
    std::vector<RawZipEntry> tooMany;
    // The loop includes the limit itself, so the archive has exactly one entry more than the
    // reader accepts by default.
    for (int i = 0; i <= static_cast<int>(kit::CkZip::kDefaultMaxEntries); ++i)
        tooMany.push_back({"e" + std::to_string(i) + ".opf2", ""});
    // One byte over the default limit for a single entry. Zeros compress well, so the archive
    // itself stays small.
    const std::string bomb(static_cast<std::size_t>(kit::CkZip::kDefaultMaxEntrySize) + 1, '\0');
    const struct {
        const char* what;
        std::vector<RawZipEntry> entries;
        bool truncate;
    } cases[] = {
        {"traversal", {{"ok.opf2", "x"}, {"../evil.opf2", "x"}}, false},
        {"absolute", {{"ok.opf2", "x"}, {"/tmp/orvik-evil.opf2", "x"}}, false},
        {"symlink", {{"ok.opf2", "x"}, {"link.opf2", "/etc/passwd", S_IFLNK | 0777}}, false},
        {"too many entries", tooMany, false},
        {"bomb", {{"ok.opf2", "x"}, {"bomb.opf2", bomb}}, false},
        {"truncated", {{"ok.opf2", std::string(4096, 'x')}, {"b.opf2", std::string(4096, 'y')}}, true},
    };
    user.open();
    user.select("");
    auto listing = [this] {
        auto lines = treeListing(folders.root());
        // Drops the user library's database and files whose names begin the same way, since these
        // may change without anything having been imported.
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.rfind("user/workspace.db", 0) == 0; }),
                    lines.end());
        return lines;
    };
    for (const auto& c : cases) {
        const fs::path archive = exports / "Evil.owzip";
        writeRawZip(archive, c.entries);
        if (c.truncate) {
            const std::string bytes = readWholeFile(archive);
            // A zip keeps its directory at the end of the file, so cutting off the second half
            // removes it.
            writeWholeFile(archive, bytes.substr(0, bytes.size() / 2));
        }
        // Taken after the archive was written, so the archive is in both listings and any other
        // difference comes from the import.
        const auto before = listing();
        messages.texts.clear();
        importInto(user, {archive.string()});
        EXPECT_EQ(listing(), before) << c.what;
        ASSERT_FALSE(messages.texts.empty()) << c.what;
        EXPECT_NE(messages.texts[0].find('('), std::string::npos) << "the reason is given: " << messages.texts[0];
        // This path lies outside the listed tree and needs a check of its own.
        EXPECT_FALSE(fs::exists("/tmp/orvik-evil.opf2"));
    }
}

// Archives as they come from outside, within the archive reader's own caps: only
// presets come in, each no larger than its reader reads and readable by it; what was
// passed over is said once, entry by entry, and an archive that brings nothing leaves
// no folder behind and says so.
TEST_F(PresetTransferTest, ArchivesBringInOnlyPresetsAndSayWhatTheyPassedOver) {
    writeJsonPreset(exports / "Good.opf2", 1);
    writeOlderPreset(exports / "Good.opf", "Good", 2);
    writeOlderBank(exports / "Set.obf", {"K1"}, 3);
    const std::string json = readWholeFile(exports / "Good.opf2");
    const std::string older = readWholeFile(exports / "Good.opf");
    const std::string bankFile = readWholeFile(exports / "Set.obf");
    // Exactly at the archive reader's limit for one entry, so the archive opens and these entries
    // are passed over only because of their kind.
    const std::string zeros(static_cast<std::size_t>(kit::CkZip::kDefaultMaxEntrySize), '\0');
    // Exactly as large as a JSON preset may be. It passes the size check and is then turned down
    // as unreadable, while "big.opf2" with one byte more fails on size.
    const std::string fourMegabytes(4u * 1024u * 1024u, '\0');
    const struct {
        const char* archive;
        std::vector<RawZipEntry> entries;
        // The whole expected tree, in the format of treeListing: a folder ends in "/", a file is
        // followed by its size. An empty list means that not even a folder may remain.
        std::vector<std::string> files; // below the user library, after the import
        std::string message;            // "" for none
    } cases[] = {
        {"Mixed.owzip",
         {{"Good.opf2", json}, {"z0.bin", zeros}, {"z1.bin", zeros}, {"Deep/z2.bin", zeros}, {"notes.txt", "x"}},
         {"Mixed /", "Mixed/Good.opf2 " + std::to_string(json.size())},
         "Some entries of \"Mixed.owzip\" were not imported:\nz0.bin: not a preset file\nz1.bin: not a preset "
         "file\nDeep/z2.bin: not a preset file\nnotes.txt: not a preset file"},
        {"Large.owzip",
         {{"big.opf2", std::string(4u * 1024u * 1024u + 1u, ' ')},
          {"zeros.opf2", fourMegabytes},
          {"long.opf", older + std::string(6076, ' ')},
          {"Sub/Set.obf", bankFile},
          {"Sub/Good.opf", older}},
         {"Large /", "Large/Sub /", "Large/Sub/Good.opf " + std::to_string(older.size()),
          "Large/Sub/Set.obf " + std::to_string(bankFile.size())},
         "Some entries of \"Large.owzip\" were not imported:\nbig.opf2: larger than a preset file of its kind can "
         "be (4 MB)\nzeros.opf2: not a readable preset\nlong.opf: larger than a preset file of its kind can be "
         "(6076 bytes)"},
        {"Old.opf.zip",
         {{"1.Good.opf", older}, {"2.Short.opf", "short"}},
         {"Old /", "Old/1.Good.opf " + std::to_string(older.size())},
         "Some entries of \"Old.opf.zip\" were not imported:\n2.Short.opf: not a readable preset (the preset file "
         "is damaged: it is too short)"},
        {"Docs.owzip", {{"readme.txt", "x"}, {"Pics/", ""}, {"Pics/a.png", "x"}}, {},
         "Nothing was imported from \"Docs.owzip\": it holds no presets that can be imported:\nreadme.txt: not a "
         "preset file\nPics/a.png: not a preset file"},
        {"Empty.owzip", {}, {}, "Nothing was imported from \"Empty.owzip\": it holds no presets."},
        {"Nothing.voredav.zip", {{"a.txt", "x"}}, {},
         "Nothing was imported from \"Nothing.voredav.zip\": it holds no presets that can be imported:\na.txt: not "
         "a patch file"},
    };
    user.open();
    user.select("");
    const auto library = [this] {
        auto lines = treeListing(user.root);
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.rfind("workspace.db", 0) == 0; }),
                    lines.end());
        return lines;
    };
    for (const auto& c : cases) {
        if (c.entries.empty()) {
            // An archive without entries, as the kit writes it (libzip writes none).
            kit::CkZip empty;
            ASSERT_TRUE(empty.NewZip((exports / c.archive).string()) && empty.WriteZipAndClose());
        } else {
            writeRawZip(exports / c.archive, c.entries);
        }
        messages.texts.clear();
        importInto(user, {(exports / c.archive).string()});
        // The comparison covers the entire user library, which works only because each round
        // deletes its folder at the end.
        EXPECT_EQ(library(), c.files) << c.archive;
        EXPECT_EQ(messages.texts, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.archive;
        // Two stems are needed for double extensions: "Nothing.voredav.zip" becomes
        // "Nothing.voredav" and then "Nothing". For "Mixed.owzip" the second one changes nothing.
        fs::remove_all(user.root / fs::path(c.archive).stem().stem());
    }
}

// A folder that cannot be made for an archive is an error, said with its reason, and the
// import ends there.
TEST_F(PresetTransferTest, AnArchiveFolderThatCannotBeMadeIsAnError) {
    writeJsonPreset(user.root / "Blocked" / "x.opf2", 1);
    user.open();
    // The folder has to exist and be selected before it is replaced below, so the import starts
    // from a selection that no longer matches the disk.
    user.select("Blocked");
    // The folder the browser shows is a file on disk now.
    fs::remove_all(user.root / "Blocked");
    put(user.root / "Blocked", "a file");
    Preset sound;
    fillWithPortableSound(sound, *bank, 7);
    std::string patch;
    exportVoredav(sound, *bank, patch);
    writeRawZip(exports / "Mix.voredav.zip", {{"A.voredav", patch}});
    writeJsonPreset(exports / "Good.opf2", 1);
    writeRawZip(exports / "Sounds.owzip", {{"Good.opf2", readWholeFile(exports / "Good.opf2")}});
    // The two kinds of archive report the same obstacle with different words. Both texts stop
    // after the opening bracket, where the path of the folder may follow.
    const struct {
        const char* archive;
        const char* message;
    } cases[] = {
        {"Mix.voredav.zip", "Failed import presets into selected directory (the folder"},
        {"Sounds.owzip", "Error: Failed to import workspace file (cannot create the folder"},
    };
    for (const auto& c : cases) {
        messages.texts.clear();
        importInto(user, {(exports / c.archive).string(), (exports / "Good.opf2").string()});
        // Exactly one message: the archive's failure ends the import, so the preset listed after
        // it adds none of its own.
        ASSERT_EQ(messages.texts.size(), 1u) << c.archive;
        EXPECT_EQ(messages.texts[0].rfind(c.message, 0), 0u) << messages.texts[0];
        // The file in the folder's place must not be deleted or replaced to make room.
        EXPECT_TRUE(fs::is_regular_file(user.root / "Blocked")) << c.archive;
    }
}

} // namespace
} // namespace orvik::test
