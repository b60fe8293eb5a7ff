// The folder commands' second step: what the user confirmed happens on disk and in the
// library index together, or not at all.

#include "browser/FolderActions.h"

#include "browser/CFolderDataBrowserDelegate.h"
#include "browser/CRightDataBrowserDelegate.h"
#include "browser/IdleWorkers.h"
#include "browser/PresetManager.h"
#include "core/Constants.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "core/events/DialogEvents.h"
#include "core/events/PresetEvents.h"
#include "editor/NameValidators.h"
#include "platform/kit/FileSystem.h"
#include "platform/os/Trash.h"
#include "presets/Bank.h"
#include "presets/Preset.h"
#include "presets/PresetReference.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"

#include <algorithm>
#include <cctype>
#include <unistd.h>

namespace orvik {

namespace {

// Builds the key the folder tree files a row under: the user prefix followed by the
// library-relative path. Because the path is part of the key, a renamed folder has a new key, and
// its selection and expansion must be set again.
std::string folderKey(const std::string& relativePath) { return std::string(userPathPrefix) + relativePath; }

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// plain char can yield for bytes above 127.
std::string lowerCaseAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Shows the selected folder again after the tree changed: its row selected and its
// presets listed.
void showSelectedFolder(PresetManager* owner) {
    // The rebuild comes first: the event reads selectedFolder.id afterwards, so it carries
    // whatever the model holds once the tree is up to date. Callers set the selected and expanded
    // keys before they call this.
    owner->getFolderDelegate()->rebuildTree(owner->getLeftBrowser(), false, true, true);
    LeftRowSelectedEvent show(owner->getModel()->selectedFolder.id, PresetManager::kFolderTab, nullptr, nullptr, true);
    owner->postEvent(&show);
}

// The current preset names its file and folder by path and reference: after its folder
// moved, both are read again from the index.
void refreshCurrentPresetPlace(PresetManager* owner) {
    // Does nothing without a bank, a current preset or storage, or when the preset's database id
    // is negative, which marks it as having no index row. If the lookup fails or finds no row, the
    // preset keeps its old place.
    Bank* bank = owner->getBank();
    MetadataStorage* storage = owner->getMetadataStorage();
    Preset* current = bank ? bank->currentPreset() : nullptr;
    if (!current || !storage || current->getDatabaseId() < 0)
        return;
    PresetReference row;
    if (storage->getPreset(current->getDatabaseId(), row).isError() || row.id < 0)
        return;
    current->setReference(row.toJson());
    // A row of type 2 adds no file name, so its path is relPath alone. For other types, relPath
    // "Pads" and filename "Warm" give "Pads/Warm". A factory row gets the new reference but keeps
    // its path, since the join is against the user library's root.
    const std::string file = row.type == 2 ? std::string() : "/" + row.filename;
    if (const auto path = joinLibraryPath(owner->userLibraryRoot(), row.relPath + file); path && !row.factory)
        current->setPath(*path);
}

} // namespace

// The path test excludes the library's top folder: "" and "/" both trim to nothing. Bank files
// pass, so callers that need a real directory must test isBank themselves.
bool isEditableUserFolder(const FolderItem& folder) {
    return folder.id >= 0 && !folder.isFactory && !trimPathSeparators(folder.path).empty();
}

// The last argument is true for the actions whose carryOut reads the entered text without a null
// check, and false for those that ignore it. Keep the two in step.
CreateFolderAction::CreateFolderAction(PresetManager* owner)
    : GUIAction(owner, PresetManager::kCreateFolderDialog, kFailedText, true) {}

bool CreateFolderAction::carryOut(MessageDialogCloseResultEvent&, TextMessageDialogCloseResultEvent* text,
                                  PresetManagerModel* model, MetadataStorage* storage) {
    const std::string name = text->enteredText();
    // The dialog checked the name as it was typed; a Retry comes later, so again.
    if (const auto problem = folderNameProblem(name))
        return fail(*problem);
    // The parent must be a user folder that has an index row. A bank is a single file on disk, so
    // it can't hold a sub-folder.
    const FolderItem parent = model->selectedFolder;
    if (parent.id < 0 || parent.isFactory || parent.isBank)
        return fail(kFailedText);
    // Under "Pads" the name "Soft" gives "Pads/Soft". Under the top folder, whose path is empty,
    // "/Soft" is trimmed to "Soft", so stored paths never begin with a separator.
    const std::string newRelative = trimPathSeparators(normalizePath(parent.path + "/" + name));
    const auto newPath = joinLibraryPath(owner->userLibraryRoot(), newRelative);
    if (!newPath)
        return fail(kFailedText);
    // Must be read before createFolders, after which a new folder and an old one look the same.
    // The undo after a failed commit depends on it.
    const bool existed = kit::folderExists(*newPath);

    // The order is row, folder, commit. While the transaction is open a disk failure is undone by
    // a rollback, and only a failed commit needs undoing on disk.
    if (const StorageResult begun = storage->beginTransaction(false); begun.isError())
        return fail(begun);
    if (const StorageResult inserted = storage->insertFolder(parent.id, newRelative, name); inserted.isError())
        return fail(inserted);
    if (!kit::createFolders(*newPath)) {
        storage->rollback();
        return fail(kFailedText);
    }
    // rmdir removes a directory only when it is empty, so anything put into the new folder in the
    // meantime stays. A folder that was there before this command is left alone.
    if (const StorageResult committed = storage->commit(); committed.isError()) {
        // The index has no row for it: the folder made for it goes too.
        if (!existed)
            ::rmdir(newPath->c_str());
        return fail(committed);
    }

    CFolderDataBrowserDelegate* tree = owner->getFolderDelegate();
    // Both keys are set before the rebuild in showSelectedFolder: the parent is expanded so that
    // the new row is not hidden under a closed one.
    tree->addExpandedKey(folderKey(parent.path));
    tree->setSelectedKey(folderKey(newRelative));
    showSelectedFolder(owner);
    return true;
}

RenameFolderAction::RenameFolderAction(PresetManager* owner)
    : GUIAction(owner, PresetManager::kRenameFolderDialog, kFailedText, true) {}

bool RenameFolderAction::carryOut(MessageDialogCloseResultEvent&, TextMessageDialogCloseResultEvent* text,
                                  PresetManagerModel* model, MetadataStorage* storage) {
    // An unchanged name counts as success and touches neither disk nor index.
    if (text->enteredText() == text->initialText())
        return true;
    // A copy, so the old path and the expanded flag stay available below whatever happens to the
    // model's selection.
    const FolderItem item = model->selectedFolder;
    if (!isEditableUserFolder(item))
        return fail(kFailedText);
    std::string name = text->enteredText();
    // The comparison ignores case: for a bank, "Pads" becomes "Pads.obf", while "Pads.OBF" is kept
    // as typed. The name check follows, so it judges the full name that will be stored.
    if (item.isBank && !endsWith(lowerCaseAscii(name), bankFileExtension))
        name += bankFileExtension;
    if (const auto problem = folderNameProblem(name))
        return fail(*problem);
    // Only the last part of the path changes: "Pads/Soft" renamed to "Warm" becomes "Pads/Warm".
    // The outer trim drops the leading separator left when the parent is the top folder.
    const std::string parentRelative = trimPathSeparators(kit::directoryNameOf(item.path));
    const std::string newRelative = trimPathSeparators(normalizePath(parentRelative + "/" + name));
    const std::string root = owner->userLibraryRoot();
    const auto oldPath = libraryEntryPath(root, item.path);
    const auto newPath = libraryEntryPath(root, newRelative);
    if (!oldPath || !newPath)
        return fail(kFailedText);

    // As in creation, the index changes first inside a transaction and the disk second. A refused
    // move is rolled back, and a failed commit moves the folder back to its old path.
    if (const StorageResult begun = storage->beginTransaction(false); begun.isError())
        return fail(begun);
    if (const StorageResult renamed = storage->renameFolder(item.id, newRelative, name); renamed.isError())
        return fail(renamed);
    // Never onto something already there; a change of letter case moves the one folder.
    if (!kit::renamePathNoReplace(*oldPath, *newPath)) {
        storage->rollback();
        return fail(kFailedText);
    }
    if (const StorageResult committed = storage->commit(); committed.isError()) {
        kit::renamePathNoReplace(*newPath, *oldPath);
        return fail(committed);
    }

    // Runs after the commit so the lookup returns the new paths. It needs no test of whether the
    // current preset lies in this folder: for one elsewhere it writes the same place again.
    refreshCurrentPresetPlace(owner);
    CFolderDataBrowserDelegate* tree = owner->getFolderDelegate();
    tree->setSelectedKey(folderKey(newRelative));
    // Expansion is remembered by key, so an open folder would show closed under its new name
    // without this.
    if (item.expanded)
        tree->addExpandedKey(folderKey(newRelative));
    showSelectedFolder(owner);
    return true;
}

DeleteFolderAction::DeleteFolderAction(PresetManager* owner)
    : GUIAction(owner, PresetManager::kDeleteFolderDialog, kFailedText, false) {}

bool DeleteFolderAction::carryOut(MessageDialogCloseResultEvent&, TextMessageDialogCloseResultEvent*,
                                  PresetManagerModel* model, MetadataStorage* storage) {
    const FolderItem folder = model->selectedFolder;
    if (!isEditableUserFolder(folder))
        return fail(kFailedText);
    const auto path = libraryEntryPath(owner->userLibraryRoot(), folder.path);
    if (!path)
        return fail(kFailedText);
    // Restorable from the trash; a folder already gone from disk only leaves the index.
    if (kit::pathExists(*path) && !os::moveToTrash(*path))
        return fail(kFailedText);
    // The trash comes before the index, so a folder that can't be moved keeps its rows. If the
    // index refuses instead, running the command again finds nothing on disk, skips the trash and
    // goes straight to this step.
    if (const StorageResult deleted = storage->deleteFolder(folder.id); deleted.isError())
        return fail(deleted);

    // The selection is emptied before the tree and list are rebuilt, so neither works from the
    // deleted folder's id.
    model->selectedFolder = FolderItem();
    owner->getFolderDelegate()->rebuildTree(owner->getLeftBrowser(), false, true, true);
    owner->getPresetListDelegate()->rebuildFromFolder(nullptr, true, false, false, true);
    // The loaded preset may have been inside the deleted folder. A successful read without a row
    // proves that it is gone, and its id becomes -1; after a failed read the id is kept.
    if (model->loadedPreset.id >= 0) {
        PresetReference row;
        if (storage->getPreset(model->loadedPreset.id, row).isOk() && row.id < 0)
            model->loadedPreset.id = -1;
    }
    // Counters are recomputed first, then the chained worker refreshes the left pane in the same
    // tick, so the tree is redrawn with the new numbers.
    owner->addIdleWorker(new RebuildPresetCounterIdleWorker(owner, new FinishIndexingIdleWorker(owner)));
    return true;
}

} // namespace orvik
