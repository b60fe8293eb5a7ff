// Copies pasted into the user library: the names they get, what lands on disk and in the
// index, and what a failed paste leaves behind.

#include "BrowserTestSupport.h"

#include "core/events/DialogEvents.h"
#include "editor/CKickButtonExt.h"

#include <algorithm>
#include <fstream>
#include <list>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

class PasteTest : public BrowserFixture {
protected:
    void SetUp() override {
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            writeUserPreset("Mine", name, 0.1f);
        fs::create_directories(userLibrary() / "Other");
        rescan();
        openBrowser();
        showUserFolder(":w:Mine");
    }
    // Selects the presets of the shown list by name (Control clicks) and copies them.
    void copyPresets(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            const std::vector<std::string> shown = shownNames();
            const auto at = std::find(shown.begin(), shown.end(), name);
            ASSERT_NE(at, shown.end()) << name;
            clickPreset(static_cast<int32_t>(at - shown.begin()), vstgui::kLButton | vstgui::kControl);
        }
        press(PresetManager::kCopyPresetsButton);
        ASSERT_EQ(browser()->getPresetClipboard().size(), names.size());
    }
    // Pastes a clipboard into the folder shown; the messages it showed.
    std::vector<std::string> paste(int32_t button) {
        std::vector<std::string> messages;
        EventRecorder shown(bus(), {ShowMessageDialogEvent::kId}, [&](IEvent* event) {
            messages.push_back(static_cast<ShowMessageDialogEvent*>(event)->text());
        });
        press(button);
        idle();
        return messages;
    }
    std::vector<std::string> pastePresets() { return paste(PresetManager::kPastePresetsButton); }
    std::vector<std::string> pasteFolder() { return paste(PresetManager::kPasteFolderButton); }
    std::size_t indexedCount(const std::string& folder) {
        std::list<PresetRow> rows;
        const FolderRow row = indexedFolder(folder);
        if (row.id >= 0)
            storage()->getFolderPresets(rows, row.id, false, false, "");
        return rows.size();
    }
};

// Each paste makes a new copy under the first free name; a copy of a copy counts on
// from the original's name; another folder takes the name as it is.
TEST_F(PasteTest, PastedPresetsTakeTheFirstFreeCopyName) {
    writeUserPreset("Mine", "Zeta copy 4", 0.5f);
    rescan();
    const struct Step {
        const char* folder;
        std::vector<std::string> copied;
        Names added;
    } steps[] = {
        {":w:Other", {"Alpha", "Beta"}, {"Alpha.opf2", "Beta.opf2"}},
        {":w:Other", {"Alpha"}, {"Alpha copy.opf2"}},
        {":w:Mine", {"Zeta copy 4"}, {"Zeta copy.opf2"}},
        {":w:Mine", {"Alpha"}, {"Alpha copy.opf2"}},
        // A copy keeps the name inside its file: whichever "Alpha" is taken, the count
        // goes on from the original's name.
        {":w:Mine", {"Alpha"}, {"Alpha copy 1.opf2"}},
        {":w:Mine", {"Alpha", "Beta"}, {"Alpha copy 2.opf2", "Beta copy.opf2"}},
    };
    for (const Step& step : steps) {
        showUserFolder(":w:Mine");
        copyPresets(step.copied);
        showUserFolder(step.folder);
        const std::string folder = std::string(step.folder).substr(3);
        const Names before = filesIn(folder);
        const std::size_t indexedBefore = indexedCount(folder);
        EXPECT_TRUE(pastePresets().empty()) << step.folder;
        Names added;
        for (const std::string& name : filesIn(folder))
            if (!before.count(name))
                added.insert(name);
        EXPECT_EQ(added, step.added) << step.folder;
        EXPECT_EQ(indexedCount(folder), indexedBefore + step.added.size()) << "indexed at once";
        EXPECT_EQ(browser()->presetRows.size(), filesIn(folder).size()) << "the list shows them";
    }
}

// A preset deleted after it was copied is left out and reported once; the rest is pasted.
TEST_F(PasteTest, APresetGoneSinceTheCopyIsSkippedAndReportedOnce) {
    copyPresets({"Alpha", "Beta", "Gamma"});
    fs::remove(userLibrary() / "Mine" / "Alpha.opf2");
    fs::remove(userLibrary() / "Mine" / "Gamma.opf2");
    showUserFolder(":w:Other");
    EXPECT_EQ(pastePresets(), (std::vector<std::string>{PresetManager::kCopiedPresetsGoneText}));
    EXPECT_EQ(filesIn("Other"), (Names{"Beta.opf2"}));
    EXPECT_EQ(indexedCount("Other"), 1u);
}

// A target folder replaced on disk by a file: the paste stops at the first copy with a
// message, writes nothing and leaves the file alone.
TEST_F(PasteTest, AFailedPasteWritesNothing) {
    copyPresets({"Alpha", "Beta"});
    showUserFolder(":w:Other");
    fs::remove_all(userLibrary() / "Other");
    std::ofstream(userLibrary() / "Other") << "not a folder";
    EXPECT_EQ(pastePresets(), (std::vector<std::string>{"Failed to load preset(s)"}));
    EXPECT_TRUE(fs::is_regular_file(userLibrary() / "Other"));
    EXPECT_EQ(indexedCount("Other"), 0u);
    EXPECT_EQ(filesIn("Mine"), (Names{"Alpha.opf2", "Beta.opf2", "Gamma.opf2"}));
}

// A folder pasted beside itself becomes "name (1)"; into itself, a sub-folder holding one
// copy of what it held; the user library's top folder pastes as "User library".
TEST_F(PasteTest, PastedFoldersTakeAFreeNameAndCopyWhatTheyHeld) {
    fs::create_directories(userLibrary() / "Mine" / "Deep");
    writeUserPreset("Mine/Deep", "Delta", 0.3f);
    rescan();
    const struct Step {
        const char* copied;
        const char* target;
        const char* made;
    } steps[] = {
        {":w:Mine", ":w:", "Mine (1)"},
        {":w:Mine", ":w:Mine", "Mine/Mine"},
        {":w:", ":w:Other", "Other/User library"},
        {":w:", ":w:Other", "Other/User library (1)"},
    };
    for (const Step& step : steps) {
        showUserFolder(step.copied);
        press(PresetManager::kCopyFolderButton);
        showUserFolder(step.target);
        EXPECT_TRUE(pasteFolder().empty()) << step.made;
        const fs::path made = userLibrary() / step.made;
        EXPECT_TRUE(fs::exists(made / (std::string(step.copied) == ":w:" ? "Mine/Alpha.opf2" : "Alpha.opf2")))
            << step.made;
        EXPECT_TRUE(fs::exists(made / (std::string(step.copied) == ":w:" ? "Mine/Deep/Delta.opf2" : "Deep/Delta.opf2")))
            << step.made;
        EXPECT_GE(indexedFolder(step.made).id, 0) << step.made;
    }
    EXPECT_FALSE(fs::exists(userLibrary() / "Other" / "User library" / MetadataStorage::kDatabaseFileName));
    // Pasting Mine into itself copied it once, without descending into the copy.
    EXPECT_FALSE(fs::exists(userLibrary() / "Mine" / "Mine" / "Mine"));
    EXPECT_EQ(filesIn("Mine/Mine"), (Names{"Alpha.opf2", "Beta.opf2", "Deep", "Gamma.opf2"}));
    EXPECT_EQ(indexedCount("Mine/Mine/Deep"), 1u);
}

// A bank file pasted beside itself becomes "name (1).obf", then "name (2).obf"; an entry
// of it pasted into a folder becomes a preset file named after the entry, then its
// " copy". The bank itself is never touched.
TEST_F(PasteTest, BanksPasteAsNumberedCopiesAndTheirEntriesAsPresetFiles) {
    const fs::path bank = userLibrary() / "Mine" / "Set.obf";
    ASSERT_TRUE(core->getBank()->saveBankFile(bank.string().c_str(), false));
    const auto bankTime = fs::last_write_time(bank);
    rescan();
    tree()->addExpandedKey(":w:Mine");
    showUserFolder(":w:Mine/Set.obf");
    press(PresetManager::kCopyFolderButton);
    showUserFolder(":w:Mine");
    for (const char* copy : {"Set (1).obf", "Set (2).obf"}) {
        EXPECT_TRUE(pasteFolder().empty()) << copy;
        EXPECT_EQ(fs::file_size(userLibrary() / "Mine" / copy), fs::file_size(bank)) << copy;
        EXPECT_GE(indexedFolder(std::string("Mine/") + copy).id, 0) << copy;
    }

    showUserFolder(":w:Mine/Set.obf");
    clickPreset(0, vstgui::kLButton | vstgui::kControl);
    press(PresetManager::kCopyPresetsButton);
    ASSERT_EQ(browser()->getPresetClipboard().size(), 1u);
    showUserFolder(":w:Other");
    EXPECT_TRUE(pastePresets().empty());
    const Names first = filesIn("Other");
    ASSERT_EQ(first.size(), 1u);
    const std::string file = *first.begin();
    ASSERT_GT(file.size(), 5u);
    EXPECT_EQ(file.substr(file.size() - 5), ".opf2");
    EXPECT_TRUE(pastePresets().empty());
    EXPECT_EQ(filesIn("Other"), (Names{file, file.substr(0, file.size() - 5) + " copy.opf2"}));
    EXPECT_EQ(indexedCount("Other"), 2u);
    EXPECT_EQ(fs::last_write_time(bank), bankTime);
}

} // namespace
} // namespace orvik::test
