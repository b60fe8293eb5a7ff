/*
 * Runs the quick save dialog against a fake library and a real temporary workspace. Opening the
 * dialog picks the target folder from where the current preset lives; typing checks the name; Save
 * writes the preset file and, for a new name, a database row inside a transaction. The fake
 * returns chosen failures and counts commits and rollbacks, while a recorder counts the reload
 * events. Together they show that a save either changes file, row and current preset, or leaves
 * all three as they were.
 */
#include "DialogTestSupport.h"

#include "core/Config.h"
#include "core/events/PresetEvents.h"
#include "editor/DialogButton.h"
#include "editor/QuickPresetSaveDialog.h"
#include "platform/gui/text/CTextEdit.h"
#include "presets/Bank.h"
#include "presets/Preset.h"
#include "presets/PresetReference.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace orvik::test {
namespace {

namespace fs = std::filesystem;

// The library as the dialog asks it: the current preset's folder, folder rows by id,
// the user library's top folders and the names taken per folder.
class FakeLibrary : public MetadataStorage {
public:
    // A preset without a folder leaves the caller's row untouched. The normal answer is code 101
    // with no text, and the dialog must go on with it, so a code other than 0 does not by itself
    // mean an error.
    StorageResult getPresetFolder(int32_t, FolderRow& out) override {
        if (presetFolder.id >= 0)
            out = presetFolder;
        return failure.code ? failure : StorageResult {101, ""};
    }
    // An unknown id gives a blank row with the normal status, which is how a bank whose row was
    // deleted looks to the dialog.
    StorageResult getFolder(int32_t id, FolderRow& out) override {
        out = folders.count(id) ? folders[id] : FolderRow();
        return bankFailure.code ? bankFailure : StorageResult {101, ""};
    }
    // Answers for the top level of the user library alone; factory folders and deeper levels come
    // back empty.
    StorageResult getChildFolders(std::list<FolderRow>& out, bool isFactory, int32_t parentId) override {
        if (!isFactory && parentId == -1)
            out.insert(out.end(), userRoots.begin(), userRoots.end());
        return {};
    }
    // Compares with regard to case, so the names in the tests must match exactly to clash.
    StorageResult presetNameExists(int32_t folderId, std::string name, bool& exists) override {
        exists = taken[folderId].count(name) > 0;
        return {};
    }
    StorageResult beginTransaction(bool) override {
        ++begun;
        return beginFailure;
    }
    StorageResult insertPreset(int32_t dirId, const std::string& name, const std::string& filename, bool,
                               int32_t& newId) override {
        // A refused insert records nothing and leaves newId unset, so the caller must not use it.
        if (insertFailure.code)
            return insertFailure;
        // Written as folder id, name and file name joined by colons, which lets a test compare a
        // whole row as one string.
        inserted.push_back(std::to_string(dirId) + ":" + name + ":" + filename);
        // A fixed id that differs from the preset's starting id, 12, so adopting the new row is
        // visible.
        newId = 99;
        return {};
    }
    StorageResult commit() override {
        ++commits;
        return {};
    }
    StorageResult rollback() override {
        ++rollbacks;
        return {};
    }
    StorageResult getPreset(int32_t id, PresetReference& out) override {
        out.id = id;
        out.name = "row";
        return {};
    }

    FolderRow presetFolder;
    std::map<int32_t, FolderRow> folders;
    std::list<FolderRow> userRoots;
    std::map<int32_t, std::set<std::string>> taken;
    StorageResult failure;
    StorageResult bankFailure;
    StorageResult beginFailure;
    StorageResult insertFailure;
    std::vector<std::string> inserted;
    int begun = 0;
    int commits = 0;
    int rollbacks = 0;
};

// Replaces just the storage, so the dialog works on the fake while the rest is the ordinary Impl.
// The pointer is borrowed and must outlive this object.
class LibraryImpl : public Impl {
public:
    LibraryImpl(PluginBase* core, EditorBase* editor, MetadataStorage* library) : Impl(core, editor), library(library) {}
    MetadataStorage* getMetadataStorage() override { return library; }
    MetadataStorage* library;
};

// In these tests type 0 is a folder and type 1 a bank file. The path is relative to the workspace
// and doubles as the name.
FolderRow row(int32_t id, int32_t type, const std::string& path, int32_t parentId = -1, bool factory = false) {
    FolderRow r;
    r.id = id;
    r.type = type;
    r.path = path;
    r.name = path;
    r.parentId = parentId;
    r.isFactory = factory;
    return r;
}

class QuickPresetSaveDialogTest : public DialogFixture {
protected:
    QuickPresetSaveDialogTest() : effect(core.get(), editor.get(), &library) {
        fs::create_directories(root.path() / "Pads");
        impl->getConfig()->workspaceDir = root.path().string() + "/";
        current()->setName("Warm Pad");
        current()->setNotes("soft");
        current()->setDatabaseId(12);
        library.userRoots = {row(1, 0, "")};
        // The preset's own name is taken in its own folder, so saving it over itself has to be
        // told apart from a clash with another preset.
        library.taken[5] = {"Warm Pad", "Taken"};
        library.taken[1] = {"Taken"};
        dialog = new QuickPresetSaveDialog(&effect, -1, -1, vstgui::CRect(20, 20, 350, 244), frame, nullptr);
        frame->addView(dialog);
        // Counts events of type 21, which a successful save sends once.
        reloads = std::make_unique<EventRecorder>(core->getEventBus(), std::vector<int> {21},
                                                  [this](IEvent*) { ++reloaded; });
    }

    Preset* current() { return core->getBank()->currentPreset(); }
    // Goes through key events, so the name is checked as it is for a user. An empty text leaves
    // the field blank after the single Backspace, which removes the selection.
    void retype(const std::string& text) {
        frame->setFocusView(dialog->getNameField());
        dialog->getNameField()->selectAll();
        key(vstgui::VKEY_BACK);
        type(text);
    }
    bool saveEnabled() const { return dialog->getSaveButton()->getMouseEnabled(); }

    // Declaration order matters: effect receives the address of library on construction, so
    // library has to be declared before it.
    TempFolder root;
    FakeLibrary library;
    LibraryImpl effect;
    QuickPresetSaveDialog* dialog = nullptr;
    std::unique_ptr<EventRecorder> reloads;
    int reloaded = 0;
};

TEST_F(QuickPresetSaveDialogTest, TargetFolderByWhereThePresetLives) {
    struct Case {
        const char* what;
        FolderRow folder;
        int32_t target;
        bool bank;
    };
    library.folders[7] = row(7, 1, "Pads/Mine.obf", 5);
    // The bank case also targets folder 5, where the name "Warm Pad" would otherwise clash and
    // keep Save disabled.
    library.taken[5].clear();
    const Case cases[] = {
        {"user folder", row(5, 0, "Pads", 1), 5, false},
        {"user bank", row(7, 1, "Pads/Mine.obf", 5), 5, true},
        {"factory folder", row(3, 0, "Leads", -1, true), 1, false},
        {"no folder", FolderRow(), 1, false},
        {"deleted bank row", row(8, 1, "Gone.obf", 5), -1, true},
    };
    // A user folder is its own target. Bank 7 leads through its row to parent 5. A factory folder,
    // or none, falls back to the user's first top folder, 1. Bank 8 has no row, so there is no
    // target and Save stays off, though it still counts as a bank.
    for (const Case& c : cases) {
        library.presetFolder = c.folder;
        dialog->openForCurrentPreset();
        EXPECT_EQ(dialog->targetFolderId(), c.target) << c.what;
        EXPECT_EQ(dialog->isBankTarget(), c.bank) << c.what;
        EXPECT_EQ(saveEnabled(), c.target >= 0) << c.what;
        dialog->close();
    }
    // Without a top folder in the user library the fallback has nothing to offer either.
    library.userRoots.clear();
    library.presetFolder = FolderRow();
    dialog->openForCurrentPreset();
    EXPECT_EQ(dialog->targetFolderId(), -1) << "no folder and an empty user library";
}

TEST_F(QuickPresetSaveDialogTest, NamesAreCheckedOnEveryKeystroke) {
    library.presetFolder = row(5, 0, "Pads", 1);
    dialog->openForCurrentPreset();
    ASSERT_TRUE(dialog->isShown());
    EXPECT_EQ(dialog->getNameField()->getText(), "Warm Pad");
    EXPECT_EQ(dialog->getNotesField()->getText(), "soft");
    struct Case {
        const char* what;
        std::string typed;
        std::string message;
    };
    const Case cases[] = {
        {"empty", "", "Preset name should contain at least 1 character"},
        {"two dots", "..", "Preset name cannot be \".\" or \"..\""},
        {"separator", "a\\b", "Preset name contains invalid character"},
        {"taken", "Taken", "Preset 'Taken' is already exists in target folder"},
        {"its own name", "Warm Pad", ""},
        {"free", "Cold Pad", ""},
    };
    // Message and button must agree: Save is available exactly when the message is empty. "Warm
    // Pad" passes although it is taken, because the preset being saved is the one that holds it.
    for (const Case& c : cases) {
        retype(c.typed);
        EXPECT_EQ(dialog->getMessage(), c.message) << c.what;
        EXPECT_EQ(saveEnabled(), c.message.empty()) << c.what;
    }
    retype(std::string(30, 'n'));
    EXPECT_EQ(dialog->getNameField()->getText(), std::string(24, 'n')) << "typing stops at 24 characters";
}

TEST_F(QuickPresetSaveDialogTest, SavesIntoTheFolderAndIntoTheBanksFolder) {
    // Over itself in its own folder: no new row.
    library.presetFolder = row(5, 0, "Pads", 1);
    dialog->openForCurrentPreset();
    click(dialog->getSaveButton());
    EXPECT_FALSE(dialog->isShown());
    EXPECT_TRUE(fs::exists(root.path() / "Pads" / "Warm Pad.opf2"));
    EXPECT_TRUE(library.inserted.empty());
    EXPECT_EQ(reloaded, 1);
    // The row already exists, so the preset keeps its id and just the file is written.
    EXPECT_EQ(current()->getDatabaseId(), 12);

    // From a bank: a new row in the folder that holds the bank, the file beside the bank.
    library.presetFolder = row(7, 1, "Pads/Mine.obf", 5);
    library.folders[7] = row(7, 1, "Pads/Mine.obf", 5);
    library.taken[5].clear();
    dialog->openForCurrentPreset();
    retype("Bank Pad");
    dialog->getNotesField()->setText("from the bank");
    click(dialog->getSaveButton());
    EXPECT_FALSE(dialog->isShown());
    EXPECT_TRUE(fs::exists(root.path() / "Pads" / "Bank Pad.opf2"));
    // The row belongs to folder 5, the bank's parent, and its file name carries no folder part.
    EXPECT_EQ(library.inserted, std::vector<std::string> {"5:Bank Pad:Bank Pad.opf2"});
    EXPECT_EQ(library.commits, 1);
    // After the commit the current preset becomes the new one: id, kind, name and notes change,
    // the modified mark is cleared and the manager's loaded preset follows.
    EXPECT_EQ(current()->getDatabaseId(), 99);
    EXPECT_EQ(current()->getKind(), 0);
    EXPECT_EQ(std::string(current()->getName()), "Bank Pad");
    EXPECT_EQ(current()->getNotes(), "from the bank");
    EXPECT_FALSE(core->getPresetManagerModel()->presetModified);
    EXPECT_EQ(core->getPresetManagerModel()->loadedPreset.id, 99);
    // The count runs on from the first save, so 2 means one reload for each.
    EXPECT_EQ(reloaded, 2);
}

TEST_F(QuickPresetSaveDialogTest, AFailedWriteKeepsTheDialogOpenAndRollsBack) {
    // A file stands where the folder should be.
    std::ofstream(root.path() / "Blocked") << "not a folder";
    library.presetFolder = row(6, 0, "Blocked", 1);
    dialog->openForCurrentPreset();
    retype("Other");
    click(dialog->getSaveButton());
    EXPECT_TRUE(dialog->isShown());
    EXPECT_EQ(dialog->getMessage(), "The preset file could not be written");
    // The transaction was already open when the write failed, so it has to be undone; a committed
    // row would point to a file that does not exist.
    EXPECT_EQ(library.rollbacks, 1);
    EXPECT_EQ(library.commits, 0);
    EXPECT_EQ(reloaded, 0);
    click(dialog->getCancelButton());
    EXPECT_FALSE(dialog->isShown());
    EXPECT_EQ(dialog->getMessage(), "") << "the next opening starts without the old error";
}

// A new row the library refuses (the transaction cannot begin, the insert fails): the
// dialog shows the library's message, stays open, and neither the file nor the current
// preset changes.
TEST_F(QuickPresetSaveDialogTest, ARefusedRowWritesNothingAndKeepsTheDialogOpen) {
    // The expected rollbacks differ: a transaction that never began needs none, whereas a failed
    // insert leaves one open that must be rolled back.
    const struct Case {
        const char* what;
        StorageResult begin, insert;
        int rollbacks;
    } cases[] = {
        {"locked", {5, "Workspace is locked by another Orvik. Please try later."}, {}, 0},
        {"insert fails", {}, {19, "UNIQUE constraint failed"}, 1},
    };
    library.presetFolder = row(5, 0, "Pads", 1);
    for (const Case& c : cases) {
        library.beginFailure = c.begin;
        library.insertFailure = c.insert;
        // Reset for each case, while commits and reloads are left to run, since they must stay 0
        // throughout.
        library.rollbacks = 0;
        dialog->openForCurrentPreset();
        retype("Renamed");
        click(dialog->getSaveButton());
        EXPECT_TRUE(dialog->isShown()) << c.what;
        EXPECT_EQ(dialog->getMessage(), c.begin.code ? c.begin.message : c.insert.message) << c.what;
        EXPECT_EQ(library.rollbacks, c.rollbacks) << c.what;
        EXPECT_EQ(library.commits, 0) << c.what;
        EXPECT_FALSE(fs::exists(root.path() / "Pads" / "Renamed.opf2")) << c.what;
        EXPECT_EQ(std::string(current()->getName()), "Warm Pad") << c.what;
        EXPECT_EQ(current()->getDatabaseId(), 12) << c.what;
        EXPECT_EQ(reloaded, 0) << c.what;
        // The failed save leaves the dialog open, so it is closed by hand before the next case
        // opens it again.
        dialog->close();
    }
}

TEST_F(QuickPresetSaveDialogTest, ALibraryErrorShowsItsText) {
    library.presetFolder = row(7, 1, "Pads/Mine.obf", 5);
    // Fails the second lookup, the bank's own row, after the preset's folder was found.
    library.bankFailure = StorageResult {5, "Workspace is locked by another Orvik. Please try later."};
    dialog->openForCurrentPreset();
    EXPECT_EQ(dialog->getMessage(), library.bankFailure.message);
    // Now the first lookup fails as well. The folder is determined on opening, so the dialog must
    // be reopened to meet the error, and the first lookup's text is the one shown.
    library.failure = StorageResult {1, "The library cannot be read"};
    dialog->close();
    dialog->openForCurrentPreset();
    EXPECT_EQ(dialog->getMessage(), "The library cannot be read");
    EXPECT_FALSE(saveEnabled());
}

} // namespace
} // namespace orvik::test
