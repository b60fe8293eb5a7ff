// The browser's library commands as a user runs them: a button, the question it asks,
// the answer; then what is on disk and in the index.

#include "BrowserTestSupport.h"

#include "browser/RescanWorkspaceThread.h"
#include "core/Config.h"
#include "core/events/DialogEvents.h"
#include "editor/CKickButtonExt.h"
#include "editor/MessageBoxDialog.h"
#include "editor/TextEditDialog.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/text/CTextEdit.h"
#include "presets/FileOpsUi.h"
#include "support/PrivateTrash.h"

#include <chrono>
#include <fstream>
#include <list>
#include <memory>
#include <set>
#include <thread>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

// A save selector that answers with a chosen path.
class ChosenFile : public FileOpsUi {
public:
    std::optional<std::vector<std::string>> chooseFiles(const SelectorRequest& request) override {
        asked = request;
        if (path.empty())
            return std::vector<std::string>{};
        return std::vector<std::string>{path};
    }
    void showWarning(const std::string&, const std::string&) override {}
    bool askYesNo(const std::string&, const std::string&) override { return true; }
    std::string path;
    SelectorRequest asked;
};

class LibraryEditTest : public BrowserFixture {
protected:
    LibraryEditTest() { trash = privateTrashFiles(); }

    void SetUp() override {
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            writeUserPreset("Mine", name, name[0] == 'A' ? 0.1f : 0.2f);
        rescan();
        openBrowser();
        browser()->setFileOpsUi(&files);
        showUserFolder(":w:Mine");
    }

    TextEditDialog* textDialog() { return panel<TextEditDialog>(kTextDialogSlot); }
    MessageBoxDialog* messageBox() { return panel<MessageBoxDialog>(kMessageDialogSlot); }

    // Types into the shown name question and answers it with OK.
    void typeAndConfirm(const std::string& text) {
        ASSERT_TRUE(textDialog()->isShown());
        vstgui::CTextEdit* field = textDialog()->getTextField();
        field->setText(text);
        textDialog()->valueChanged(field);
        textDialog()->closeWithResult(dialogResult::Ok);
    }
    void answer(int32_t result) {
        ASSERT_TRUE(messageBox()->isShown());
        messageBox()->closeWithResult(result);
    }
    void edit(float mark) {
        browser()->getBank()->parameterDescriptor(markParameter)->setNormalized(mark);
        OnPresetParameterChangedEvent edited(markParameter, mark);
        bus()->post(&edited);
    }

    float markInFile(const fs::path& path) {
        std::string error;
        std::unique_ptr<Preset> preset(loadJsonPresetFile(path.string(), *core->getBank(), error));
        EXPECT_TRUE(preset) << path << ": " << error;
        return preset ? preset->values()[markParameter] : -1.0f;
    }
    bool favouriteInFile(const fs::path& path) {
        std::unique_ptr<Preset> preset(loadJsonPresetMetadata(path.string()));
        return preset && preset->isFavorite() != 0;
    }

    fs::path trash;
    ChosenFile files;
};

using Names = std::set<std::string>;

TEST_F(LibraryEditTest, FolderCommandsChangeDiskAndIndexTogether) {
    showUserFolder(":w:");
    press(PresetManager::kCreateFolderButton);
    EXPECT_EQ(textDialog()->getDialogId(), PresetManager::kCreateFolderDialog);
    EXPECT_EQ(textDialog()->getTextField()->getText(), "New Folder");
    typeAndConfirm("Pads");
    EXPECT_TRUE(fs::is_directory(userLibrary() / "Pads"));
    EXPECT_GE(indexedFolder("Pads").id, 0);
    EXPECT_EQ(CFolderDataBrowserDelegate::keyOf(model()->selectedFolder), ":w:Pads") << "the new folder is selected";

    // Renamed, then only in letter case: one folder on disk, one row in the index.
    press(PresetManager::kRenameFolderButton);
    EXPECT_EQ(textDialog()->getTextField()->getText(), "Pads");
    typeAndConfirm("Strings");
    press(PresetManager::kRenameFolderButton);
    typeAndConfirm("strings");
    EXPECT_EQ(filesIn(""), (Names{"Mine", "strings"}));
    EXPECT_LT(indexedFolder("Pads").id, 0);
    EXPECT_LT(indexedFolder("Strings").id, 0);
    EXPECT_GE(indexedFolder("strings").id, 0);

    // A copied user folder may be pasted; deleting asks, then moves it to the trash.
    press(PresetManager::kCopyFolderButton);
    EXPECT_TRUE(browser()->getKickButton(PresetManager::kPasteFolderButton)->getMouseEnabled());
    press(PresetManager::kDeleteFolderButton);
    EXPECT_EQ(messageBox()->getMessage(), "Do you want to delete 'strings' ?");
    EXPECT_EQ(messageBox()->getButtonMask(), 20);
    answer(dialogResult::No);
    EXPECT_TRUE(fs::is_directory(userLibrary() / "strings"));
    press(PresetManager::kDeleteFolderButton);
    answer(dialogResult::Yes);
    EXPECT_FALSE(fs::exists(userLibrary() / "strings"));
    EXPECT_TRUE(trashHolds(userLibrary() / "strings"));
    EXPECT_LT(indexedFolder("strings").id, 0);
    idle();
}

TEST_F(LibraryEditTest, PresetCommandsChangeDiskAndIndexTogether) {
    clickPreset(0); // Alpha
    press(PresetManager::kRenamePresetButton);
    EXPECT_EQ(textDialog()->getTextField()->getText(), "Alpha");
    typeAndConfirm("Aurora");
    EXPECT_EQ(filesIn("Mine"), (Names{"Aurora.opf2", "Beta.opf2", "Gamma.opf2"}));
    EXPECT_EQ(indexedPresets("Mine"), (Names{"Aurora", "Beta", "Gamma"}));

    // The favourite mark goes into the file and, on the next idle tick, the index.
    clickView(browser()->getOnOffButton(PresetManager::kFavouriteButton));
    idle();
    EXPECT_TRUE(favouriteInFile(userLibrary() / "Mine" / "Aurora.opf2"));
    std::list<PresetRow> favourites;
    storage()->getFolderPresets(favourites, indexedFolder("Mine").id, true, false, "");
    ASSERT_EQ(favourites.size(), 1u);
    EXPECT_EQ(favourites.front().name, "Aurora");

    press(PresetManager::kCopyPresetsButton);
    EXPECT_EQ(browser()->getPresetClipboard().size(), 1u);

    // The changed sound as a new preset file with the settings' author.
    core->getConfig()->defaultAuthor = "Me";
    edit(0.7f);
    press(PresetManager::kCreatePresetButton);
    typeAndConfirm("Fresh");
    EXPECT_TRUE(fs::exists(userLibrary() / "Mine" / "Fresh.opf2"));
    EXPECT_NEAR(markInFile(userLibrary() / "Mine" / "Fresh.opf2"), 0.7f, 1e-6);
    EXPECT_TRUE(indexedPresets("Mine").count("Fresh"));
    EXPECT_FALSE(model()->presetModified);
    EXPECT_EQ(browser()->getBank()->currentPreset()->getAuthor(), "Me");
    idle();

    clickPreset(1); // Beta
    press(PresetManager::kDeletePresetsButton);
    EXPECT_EQ(messageBox()->getMessage(), "Do you want to delete selected presets?");
    answer(dialogResult::Yes);
    EXPECT_FALSE(fs::exists(userLibrary() / "Mine" / "Beta.opf2"));
    EXPECT_TRUE(trashHolds(userLibrary() / "Mine" / "Beta.opf2"));
    EXPECT_EQ(indexedPresets("Mine"), (Names{"Aurora", "Fresh", "Gamma"}));
}

// The save button writes over the preset's own file; with the question turned on, the
// answers save in place (2), drop the changes (3) or save to a new file (4).
TEST_F(LibraryEditTest, SavingAChangedPreset) {
    const fs::path alpha = userLibrary() / "Mine" / "Alpha.opf2";
    clickPreset(0);
    edit(0.55f);
    press(PresetManager::kSaveButton);
    EXPECT_NEAR(markInFile(alpha), 0.55f, 1e-6);
    EXPECT_FALSE(model()->presetModified);

    core->getConfig()->confirmSavingChanges = true;
    files.path = (userLibrary() / "Mine" / "Chosen.OPF2").string();
    for (const int32_t reply : {dialogResult::Yes, dialogResult::No, dialogResult::SaveAs}) {
        SCOPED_TRACE(reply);
        clickPreset(0);
        const float before = markInFile(alpha);
        const float changed = before + 0.05f;
        edit(changed);
        clickPreset(2); // Gamma waits for the question
        EXPECT_EQ(messageBox()->getDialogId(), PresetManager::kSaveModifiedDialog);
        EXPECT_EQ(messageBox()->getButtonMask(), 52);
        answer(reply);
        idle();
        EXPECT_NEAR(markInFile(alpha), reply == dialogResult::Yes ? changed : before, 1e-6);
        EXPECT_EQ(barName(), "Gamma") << "the load goes on after any answer";
        if (reply == dialogResult::SaveAs) {
            EXPECT_EQ(files.asked.title, "Select output file name");
            EXPECT_EQ(filesIn("Mine"), (Names{"Alpha.opf2", "Beta.opf2", "Chosen.opf2", "Gamma.opf2"}))
                << "one extension, as the library lists it";
            EXPECT_NEAR(markInFile(userLibrary() / "Mine" / "Chosen.opf2"), changed, 1e-6);
            EXPECT_EQ(indexedPresets("Mine"), (Names{"Alpha", "Beta", "Chosen", "Gamma"}));
        }
    }
}

// Something in the way on disk: the failure shows Retry and Cancel with its reason, and
// neither the disk nor the index keeps half of the change. Retry with the way cleared
// finishes it with the name first typed.
TEST_F(LibraryEditTest, FailuresOfferRetryAndLeaveNothingHalfDone) {
    struct Case {
        const char* name;
        std::string folder;   // selected first
        int32_t button;
        std::string typed;    // empty for a yes/no question
        fs::path inTheWay;    // a file where the change would go
        const char* reason;
        std::string indexedAfter; // a folder that must be indexed after the Retry
    };
    const fs::path lib = userLibrary();
    for (const Case& c : {Case{"create folder", ":w:", PresetManager::kCreateFolderButton, "Pads", lib / "Pads",
                               "Failed to create folder", "Pads"},
                          Case{"rename folder", ":w:Mine", PresetManager::kRenameFolderButton, "Keys", lib / "Keys",
                               "Failed to rename folder", "Keys"}}) {
        SCOPED_TRACE(c.name);
        showUserFolder(c.folder);
        std::ofstream(c.inTheWay) << "not a folder";
        const Names before = filesIn("");
        press(c.button);
        typeAndConfirm(c.typed);
        ASSERT_TRUE(messageBox()->isShown());
        EXPECT_EQ(messageBox()->getMessage(), c.reason);
        EXPECT_EQ(messageBox()->getButtonMask(), 10);
        EXPECT_EQ(filesIn(""), before);
        EXPECT_LT(indexedFolder(c.indexedAfter).id, 0);
        fs::remove(c.inTheWay);
        answer(dialogResult::Retry);
        EXPECT_FALSE(messageBox()->isShown());
        EXPECT_TRUE(fs::is_directory(lib / c.indexedAfter));
        EXPECT_GE(indexedFolder(c.indexedAfter).id, 0);
    }

    // A preset file the index does not know is never written over.
    showUserFolder(":w:Keys");
    clickPreset(0);
    edit(0.9f);
    std::ofstream(lib / "Keys" / "Taken.opf2") << "{}";
    press(PresetManager::kCreatePresetButton);
    typeAndConfirm("Taken");
    EXPECT_EQ(messageBox()->getMessage(), "Failed to save preset");
    answer(dialogResult::Cancel);
    EXPECT_FALSE(indexedPresets("Keys").count("Taken"));
    std::ifstream kept(lib / "Keys" / "Taken.opf2");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{}");
}

// Names the user types are checked as they are typed: separators, "." and "..", control
// characters and NUL are refused, as are names already taken among the siblings.
TEST_F(LibraryEditTest, TypedNamesAreChecked) {
    fs::create_directories(userLibrary() / "Other");
    rescan();
    showUserFolder(":w:Mine");
    struct Case {
        int32_t button;
        std::string text;
        bool accepted;
    };
    for (const Case& c : {Case{PresetManager::kRenameFolderButton, "..", false},
                          Case{PresetManager::kRenameFolderButton, ".", false},
                          Case{PresetManager::kRenameFolderButton, "a/b", false},
                          Case{PresetManager::kRenameFolderButton, "a\\b", false},
                          Case{PresetManager::kRenameFolderButton, "tab\there", false},
                          Case{PresetManager::kRenameFolderButton, "other", false}, // a sibling's name
                          Case{PresetManager::kRenameFolderButton, "Mine Too", true},
                          Case{PresetManager::kCreatePresetButton, "..", false},
                          Case{PresetManager::kCreatePresetButton, "beta", false},
                          Case{PresetManager::kCreatePresetButton, std::string(24, 'x'), true},
                          Case{PresetManager::kCreatePresetButton, std::string(25, 'x'), false}}) {
        SCOPED_TRACE(c.text);
        press(c.button);
        vstgui::CTextEdit* field = textDialog()->getTextField();
        field->setText(c.text);
        textDialog()->valueChanged(field);
        EXPECT_EQ(textDialog()->getErrorText().empty(), c.accepted) << textDialog()->getErrorText();
        textDialog()->closeWithResult(dialogResult::Cancel);
    }
    EXPECT_EQ(filesIn(""), (Names{"Mine", "Other"}));
}

TEST_F(LibraryEditTest, TheGenerateButtonServesUserFoldersOnly) {
    auto generationAllowed = [&] { return browser()->getOnOffButton(PresetManager::kGenerationButton)->getMouseEnabled(); };
    EXPECT_TRUE(generationAllowed());
    selectFolder(":f:Bass");
    EXPECT_FALSE(generationAllowed());
    browser()->selectLeftTab(PresetManager::kFolderTab, true, true);
    EXPECT_FALSE(generationAllowed());
    showUserFolder(":w:Mine");
    EXPECT_TRUE(generationAllowed());
}

class RescanTest : public LibraryEditTest {
protected:
    void waitForTheScan() {
        for (int i = 0; i < 2000 && browser()->getRescanThread()->isRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_FALSE(browser()->getRescanThread()->isRunning());
    }
};

// A rescan shows its progress dialog; Cancel leaves the index as it was, a finished scan
// indexes what is new. The dialog closes on the next idle tick.
TEST_F(RescanTest, CancelledRescanLeavesTheIndexAsItWas) {
    // Enough to scan that the Cancel comes while the scan runs.
    for (int i = 0; i < 300; ++i)
        writeUserPreset("New", "N" + std::to_string(i), 0.3f);
    press(PresetManager::kRescanButton);
    ASSERT_TRUE(messageBox()->isShown());
    EXPECT_EQ(messageBox()->getTitle(), "Reindexing workspace");
    answer(dialogResult::Cancel);
    waitForTheScan();
    idle();
    EXPECT_LT(indexedFolder("New").id, 0);

    press(PresetManager::kRescanButton);
    waitForTheScan();
    idle();
    EXPECT_FALSE(messageBox()->isShown());
    EXPECT_EQ(indexedPresets("New").size(), 300u);
}

TEST_F(RescanTest, ClosingTheEditorDuringARescanStopsIt) {
    for (int i = 0; i < 300; ++i)
        writeUserPreset("New", "N" + std::to_string(i), 0.3f);
    press(PresetManager::kRescanButton);
    build(); // the editor closes and opens again
    EXPECT_TRUE(storage()->probeOpen().isOk()) << "the scan's transaction has ended";
    openBrowser();
}

} // namespace
} // namespace orvik::test
