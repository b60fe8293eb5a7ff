// The preset commands' second step: a new preset from the current sound, deleting and
// renaming presets, clearing the history.

#include "browser/PresetActions.h"

#include "browser/CRightDataBrowserDelegate.h"
#include "browser/DataBrowserDelegateBase.h"
#include "browser/IdleWorkers.h"
#include "browser/CHistoryBrowserDelegate.h"
#include "browser/PresetManager.h"
#include "core/Config.h"
#include "core/Constants.h"
#include "core/PathUtils.h"
#include "core/WorkspaceErrorDialog.h"
#include "core/events/DialogEvents.h"
#include "core/events/PresetEvents.h"
#include "editor/NameValidators.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "platform/kit/FileSystem.h"
#include "platform/os/Trash.h"
#include "presets/Bank.h"
#include "presets/Preset.h"
#include "presets/PresetReference.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"

namespace orvik {

namespace {

// Rows of this type are single entries inside a bank file. They have no file of their own, so both
// deleting and renaming leave them alone.
constexpr int32_t kBankEntryKind = 2;
constexpr int32_t kLegacyPresetKind = 1;

// An empty folder is the library's top: "Warm" stays "Warm" instead of becoming "/Warm", while
// "Pads" and "Warm" give "Pads/Warm".
std::string inFolder(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

// The history list reads the index again, when it is shown.
void reloadShownHistory(PresetManager* owner) {
    // A hidden history is left alone. The layout is recalculated after the rebuild because the
    // number of rows may have changed.
    if (!owner->getModel()->showHistory)
        return;
    if (DataBrowserDelegateBase* history = owner->getHistoryDelegate())
        history->rebuild(owner->getHistoryList());
    if (vstgui::CDataBrowser* list = owner->getHistoryList())
        list->recalculateLayout(true);
}

} // namespace

PresetSaveAsActionBase::PresetSaveAsActionBase(PresetManager* owner, int32_t dialogId)
    : GUIAction(owner, dialogId, kFailedText, true) {}

bool PresetSaveAsActionBase::carryOut(MessageDialogCloseResultEvent&, TextMessageDialogCloseResultEvent* text,
                                      PresetManagerModel* model, MetadataStorage* storage) {
    Bank* bank = owner->getBank();
    Config* config = owner->getConfig();
    Preset* current = bank ? bank->currentPreset() : nullptr;
    if (!current || !config)
        return fail(kFailedText);
    const std::string name = text->enteredText();
    if (const auto problem = presetNameProblem(name))
        return fail(*problem);
    // saveTarget turns the selected folder into a folder id and a relative path. On failure,
    // lookup tells an index error, whose own message is shown, from a selection that yields no
    // target, which gets the general text.
    PresetManager::SaveTarget target;
    StorageResult lookup;
    if (!owner->saveTarget(model->selectedFolder, target, lookup))
        return fail(lookup.isError() ? lookup.message : kFailedText);
    const std::string fileName = name + presetFileExtension;
    const auto path = joinLibraryPath(owner->userLibraryRoot(), inFolder(target.relativePath, fileName));
    // A file of that name the index does not know (yet) is never written over.
    if (!path || kit::pathExists(*path))
        return fail(kFailedText);

    // storeCurrent comes before the copy, so whatever it writes into the preset is also in before.
    // In the other order, a failed save would restore the preset without it.
    bank->storeCurrent();
    const Preset before = *current; // what a failed save leaves
    // Name, path, author and vendor are set on the live preset before anything is saved, because
    // writePresetJson writes from that object. Each failure up to the commit must therefore put
    // before back.
    current->setName(name);
    current->setPath(*path);
    // Only the create dialog applies the default author and vendor; with another dialog id the
    // preset keeps its own.
    if (dialogId == PresetManager::kCreatePresetDialog) {
        current->setAuthor(config->defaultAuthor);
        current->setVendor(config->defaultVendor);
    }
    int32_t newId = -1;
    // One result serves both calls: the insert runs only if the transaction began, and the check
    // below covers either failure.
    StorageResult step = storage->beginTransaction(false);
    if (step.isOk())
        step = storage->insertPreset(target.folderId, name, fileName, current->isFavorite() != 0, newId);
    if (step.isError()) {
        *current = before;
        return fail(step);
    }
    // The file is written while the row is still uncommitted, so a failed write needs only a
    // rollback and the restored preset.
    if (!owner->writePresetJson(*current, *bank)) {
        storage->rollback();
        *current = before;
        return fail(kFailedText);
    }
    // Removing the file can't destroy an older preset: the path was checked to be free before the
    // save started.
    if (const StorageResult committed = storage->commit(); committed.isError()) {
        kit::removeFile(*path);
        *current = before;
        return fail(committed);
    }
    // Cleared only once both file and row are final, so a failed save still counts as modified.
    model->presetModified = false;

    PresetReference row;
    if (const StorageResult read = storage->getPreset(newId, row); read.isError()) {
        // Saved and indexed: only the list's view of it is behind. A Retry would save twice.
        postWorkspaceErrorDialog(read.message, bus, 0);
        return true;
    }
    // The preset takes on the new row's identity. Kind 0 and bank index -1 make it a file of its
    // own, even if the sound came from a bank entry.
    current->setDatabaseId(newId);
    current->setReference(row.toJson());
    current->setKind(0);
    current->setBankIndex(-1);
    OnPresetReloadedEvent reloaded(current);
    owner->postEvent(&reloaded);
    // The new preset changes the folder counts, so they are recomputed first; the chained worker
    // then has the tree and list show the preset.
    owner->addIdleWorker(
        new RebuildPresetCounterIdleWorker(owner, new HighlightLoadedPresetIdleWorker(owner, nullptr, false)));
    return true;
}

// The dialog id passed here is what makes the shared carryOut fill in the default author and
// vendor.
PresetCreateAction::PresetCreateAction(PresetManager* owner)
    : PresetSaveAsActionBase(owner, PresetManager::kCreatePresetDialog) {}

DeletePresetsAction::DeletePresetsAction(PresetManager* owner)
    : GUIAction(owner, PresetManager::kDeletePresetsDialog, kFailedText, false) {}

bool DeletePresetsAction::carryOut(MessageDialogCloseResultEvent& event, TextMessageDialogCloseResultEvent*,
                                   PresetManagerModel*, MetadataStorage* storage) {
    std::vector<int32_t> ids;
    // A Retry works from the remembered ids, since the list may have been rebuilt and its
    // selection lost after the first run. A new run takes the selected rows.
    if (event.result() == dialogResult::Retry && !retryIds.empty()) {
        ids = retryIds;
    } else {
        for (const TableItem& row : owner->presetRows)
            if (row.selected)
                ids.push_back(row.id);
    }
    // Cleared once ids has its own copy, so a run that succeeds leaves nothing for a later Retry.
    // Each failure below that can be repeated fills it again.
    retryIds.clear();

    const std::string root = owner->userLibraryRoot();
    std::vector<int32_t> removable;
    std::vector<int32_t> failed;
    for (const int32_t id : ids) {
        PresetReference row;
        // A read error stops the run before any row is deleted, though earlier files may already
        // be in the trash. Keeping all ids is right even so: on Retry those files no longer exist,
        // the trash step is skipped and their rows are removed.
        if (const StorageResult read = storage->getPreset(id, row); read.isError()) {
            retryIds = ids;
            return fail(read);
        }
        // Gone from the index already; a factory preset or one entry of a bank file is
        // no file of its own to delete.
        if (row.id < 0 || row.factory || row.type == kBankEntryKind)
            continue;
        const auto path = libraryEntryPath(root, inFolder(row.relPath, row.filename));
        // A missing file counts as removable, so a stale row can still be cleaned up. With ids 4,
        // 5 and 6 where 5 can't be moved, rows 4 and 6 are deleted and retryIds ends as just 5.
        if (!path || (kit::fileExists(*path) && !os::moveToTrash(*path))) {
            failed.push_back(id);
            continue;
        }
        removable.push_back(id);
    }
    // All rows go in one call after the loop. If it fails, the whole set is kept for the Retry,
    // which finds the files gone and repeats only this step.
    if (!removable.empty())
        if (const StorageResult deleted = storage->deletePreset(removable); deleted.isError()) {
            retryIds = ids;
            return fail(deleted);
        }

    // The refresh comes before the partial failure is reported, so the presets that were deleted
    // leave the lists even when others remain.
    owner->getPresetListDelegate()->rebuildFromFolder(nullptr, true, false, false, true);
    reloadShownHistory(owner);
    owner->addIdleWorker(new RebuildPresetCounterIdleWorker(owner, new FinishIndexingIdleWorker(owner)));
    owner->showPresetInfo(nullptr);
    if (!failed.empty()) {
        retryIds = failed;
        return fail(kFailedText);
    }
    return true;
}

RenamePresetAction::RenamePresetAction(PresetManager* owner)
    : GUIAction(owner, PresetManager::kRenamePresetDialog, kFailedText, true) {}

bool RenamePresetAction::carryOut(MessageDialogCloseResultEvent&, TextMessageDialogCloseResultEvent* text,
                                  PresetManagerModel* model, MetadataStorage* storage) {
    Bank* bank = owner->getBank();
    if (!bank)
        return fail(kFailedText);
    // An unchanged name succeeds without touching file or index.
    if (text->enteredText() == text->initialText())
        return true;
    const std::string name = text->enteredText();
    if (const auto problem = presetNameProblem(name))
        return fail(*problem);
    // The target is the loaded preset, not the list's selection. A preset missing from the index,
    // a factory preset or a bank entry is refused below.
    const int32_t id = model->loadedPreset.id;
    PresetReference row;
    if (const StorageResult read = storage->getPreset(id, row); read.isError())
        return fail(read);
    if (row.id < 0 || row.factory || row.type == kBankEntryKind)
        return fail(kFailedText);
    // The index names a renamed file by its kind's own extension.
    const char* extension = row.type == kLegacyPresetKind ? legacyPresetFileExtension : presetFileExtension;
    const std::string root = owner->userLibraryRoot();
    // The old path uses the stored file name, the new one the entered name plus the extension. The
    // move refuses an existing target, so a name already taken fails here with nothing changed
    // yet.
    const auto oldPath = libraryEntryPath(root, inFolder(row.relPath, row.filename));
    const auto newPath = libraryEntryPath(root, inFolder(row.relPath, name + extension));
    if (!oldPath || !newPath || !kit::renamePathNoReplace(*oldPath, *newPath))
        return fail(kFailedText);
    if (const StorageResult renamed = storage->renamePreset(id, name); renamed.isError()) {
        // The file goes back to the name the index still has.
        kit::renamePathNoReplace(*newPath, *oldPath);
        return fail(renamed);
    }
    // Read again so that the reference given to the current preset below describes the renamed
    // row; the earlier read still holds the old file name.
    storage->getPreset(id, row);

    bank->storeCurrent();
    Preset* current = bank->currentPreset();
    // The bank's current preset may differ from the loaded one in the model, so its name,
    // reference and path change only when the database ids match.
    if (current && current->getDatabaseId() == id) {
        current->setName(name);
        current->setReference(row.toJson());
        current->setPath(*newPath);
    }
    model->loadedPreset.name = name;
    // The shown rows and the browse list are separate vectors with their own copies of the name.
    // Both are corrected in place, which keeps the selection and the order of rows.
    for (std::vector<TableItem>* list : {&owner->presetRows, &model->browseList})
        for (TableItem& item : *list)
            if (item.id == id)
                item.name = name;
    if (current) {
        OnPresetReloadedEvent reloaded(current);
        owner->postEvent(&reloaded);
    }
    ReloadChunkEvent reload;
    owner->postEvent(&reload);
    return true;
}

ClearHistoryAction::ClearHistoryAction(PresetManager* owner)
    : GUIAction(owner, PresetManager::kClearHistoryDialog, kFailedText, false) {}

bool ClearHistoryAction::carryOut(MessageDialogCloseResultEvent&, TextMessageDialogCloseResultEvent*,
                                  PresetManagerModel* model, MetadataStorage* storage) {
    if (const StorageResult cleared = storage->clearHistory(); cleared.isError())
        return fail(cleared);
    // Runs after the index is cleared, because the list is rebuilt from it.
    reloadShownHistory(owner);
    // Next and previous step through the history only while it is the browsed list.
    if (model->fromHistory) {
        // The list is emptied before the event, which passes a pointer to it, so receivers see no
        // entries. A browse list that came from elsewhere is kept.
        model->browseList.clear();
        PresetsToBrowseListChangedEvent event(&model->browseList);
        owner->postEvent(&event);
    }
    return true;
}

} // namespace orvik
