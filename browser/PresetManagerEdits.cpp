// The browser's library commands: the questions that start folder and preset edits (their
// actions carry the answers out), copying to the browser's clipboards, favourites, the
// rescan, and the actions' lifetime.

#include "browser/CDataBrowserDelegateHolder.h"
#include "browser/CFolderDataBrowserDelegate.h"
#include "browser/CRightDataBrowserDelegate.h"
#include "browser/FolderActions.h"
#include "browser/IdleWorkers.h"
#include "browser/PresetActions.h"
#include "browser/PresetManager.h"
#include "platform/os/WebBrowser.h"
#include "browser/RescanWorkspaceThread.h"
#include "core/Config.h"
#include "core/PathUtils.h"
#include "core/WorkspaceErrorDialog.h"
#include "core/events/DialogEvents.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "platform/kit/FileSystem.h"
#include "presets/Bank.h"
#include "presets/Preset.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"

#include <filesystem>
#include <list>
#include <memory>

namespace orvik {

namespace {

constexpr char kEnterFolderName[] = "Enter new folder name:";
constexpr char kEnterPresetName[] = "Enter new preset name:";
constexpr char kUntitledFolder[] = "Untitled";
// Bit 3 of the folder mask, which setFolderButtonMask maps to the tag kCreateFolderButton + 3.
constexpr int32_t kPasteBit = 8;

} // namespace

// Defined here because unique_ptr needs the complete action classes to delete them, and this file
// includes their headers.
PresetManager::~PresetManager() = default;

// Must run before the commands below: they pass the validators' raw pointers to the dialogs, and
// startRescan does nothing without its thread. Each object receives this panel's pointer, so
// releaseActions has to run while the panel still exists.
void PresetManager::buildActions() {
    createFolderAction = std::make_unique<CreateFolderAction>(this);
    createFolderValidator = std::make_unique<CreateFolderValidator>(this);
    deleteFolderAction = std::make_unique<DeleteFolderAction>(this);
    renameFolderAction = std::make_unique<RenameFolderAction>(this);
    renameFolderValidator = std::make_unique<RenameFolderValidator>(this);
    createPresetValidator = std::make_unique<CreatePresetValidator>(this);
    renamePresetValidator = std::make_unique<RenamePresetValidator>(this);
    deletePresetsAction = std::make_unique<DeletePresetsAction>(this);
    renamePresetAction = std::make_unique<RenamePresetAction>(this);
    presetCreateAction = std::make_unique<PresetCreateAction>(this);
    clearHistoryAction = std::make_unique<ClearHistoryAction>(this);
    rescanThread = std::make_unique<RescanWorkspaceThread>(this);
}

// A second call is harmless, since resetting an empty pointer does nothing and the thread is
// tested first. Afterwards startRescan has no effect until buildActions runs again.
void PresetManager::releaseActions() {
    // A scan still running ends first: it queues a worker (under the panel's mutex) and
    // uses the storage until its very end.
    if (rescanThread)
        rescanThread->stop();
    createFolderAction.reset();
    createFolderValidator.reset();
    deleteFolderAction.reset();
    deletePresetsAction.reset();
    renamePresetAction.reset();
    renamePresetValidator.reset();
    renameFolderAction.reset();
    renameFolderValidator.reset();
    presetCreateAction.reset();
    createPresetValidator.reset();
    clearHistoryAction.reset();
    rescanThread.reset();
}

std::string PresetManager::userLibraryRoot() {
    // The folder the index describes; the settings' folder until one is open.
    MetadataStorage* storage = getMetadataStorage();
    std::string root = storage && !storage->getUserFolder().empty() ? storage->getUserFolder() : std::string();
    if (root.empty())
        if (Config* config = getConfig())
            root = config->workspaceDir;
    root = normalizePath(root);
    // Drops the trailing slash so that paths can be compared: "/music/lib/" becomes "/music/lib",
    // while a lone "/" is kept.
    if (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

// Returns a copy, so a validator cannot change the selection through it; without a model it gets a
// default item.
FolderItem PresetManager::validatorSelectedFolder() { return model ? model->selectedFolder : FolderItem(); }

// Finds where a preset saved from the given folder goes. On false, result tells the causes apart:
// it holds an error if a storage query failed, and stays clean if there was no storage, no top
// folder or no usable path. The target is written only on success, so a failed call leaves it as
// it was.
bool PresetManager::saveTarget(const FolderItem& folder, SaveTarget& target, StorageResult& result) {
    result = StorageResult();
    MetadataStorage* storage = getMetadataStorage();
    if (!storage)
        return false;
    int32_t id = folder.id;
    std::string relative = trimPathSeparators(folder.path);
    // Tested before the bank case, so a factory bank also leads to the user library's top folder
    // and not to its own parent.
    if (folder.id < 0 || folder.isFactory) {
        // The user library's top folder.
        std::list<FolderRow> roots;
        result = storage->getChildFolders(roots, false, -1);
        if (result.isError() || roots.empty())
            return false;
        id = roots.front().id;
        relative.clear();
    } else if (folder.isBank) {
        // A bank's presets are saved beside the bank file, never under it.
        FolderRow row;
        result = storage->getFolder(folder.id, row);
        if (result.isError() || row.id < 0)
            return false;
        // Id and path have to move up together: for a bank at "Pads/Soft" the id becomes the
        // parent's and the path becomes "Pads".
        id = row.parentId;
        relative = trimPathSeparators(kit::directoryNameOf(relative));
    }
    const auto path = joinLibraryPath(userLibraryRoot(), relative);
    if (!path)
        return false;
    target.folderId = id;
    target.relativePath = relative;
    target.absolutePath = *path;
    return true;
}

void PresetManager::createFolder() {
    MetadataStorage* storage = getMetadataStorage();
    if (!model || !storage)
        return;
    std::string name;
    // The storage proposes the name for the selected parent. If that fails, the user sees the
    // error and the question is not asked.
    if (const StorageResult proposed = storage->makeNewFolderName(model->selectedFolder.id, name); proposed.isError()) {
        postWorkspaceErrorDialog(proposed.message, getEventBus(), 0);
        return;
    }
    ShowTextEditDialogEvent ask(name, kEnterFolderName, kCreateFolderDialog, createFolderValidator.get(),
                                "Create new folder");
    postEvent(&ask);
}

void PresetManager::renameFolder() {
    if (!model)
        return;
    const std::string& name = model->selectedFolder.name;
    // A folder without a name starts the dialog with "Untitled" instead of an empty field.
    ShowTextEditDialogEvent ask(name.empty() ? std::string(kUntitledFolder) : name, kEnterFolderName,
                                kRenameFolderDialog, renameFolderValidator.get(), "Rename folder");
    postEvent(&ask);
}

void PresetManager::createPreset() {
    if (!model)
        return;
    ShowTextEditDialogEvent ask(model->loadedPreset.name, kEnterPresetName, kCreatePresetDialog,
                                createPresetValidator.get(), "Create preset");
    postEvent(&ask);
}

void PresetManager::renamePreset() {
    if (!model)
        return;
    // The rename works on the loaded preset: it must be the one row selected.
    const TableItem* only = nullptr;
    int32_t selected = 0;
    for (const TableItem& row : presetRows)
        if (row.selected) {
            only = &row;
            ++selected;
        }
    // The count is tested first because only is null when nothing is selected. Two selected rows,
    // or a single row other than the loaded preset, end here without a dialog.
    if (selected != 1 || only->id != model->loadedPreset.id)
        return;
    ShowTextEditDialogEvent ask(model->loadedPreset.name, kEnterPresetName, kRenamePresetDialog,
                                renamePresetValidator.get(), "Rename preset");
    postEvent(&ask);
}

void PresetManager::deletePresets() {
    // Without a selection there is nothing to confirm, so the question is skipped.
    if (selectedPresetCount < 1)
        return;
    ShowMessageYesNoDialogEvent ask("Do you want to delete selected presets?", kDeletePresetsDialog, "", nullptr);
    postEvent(&ask);
}

void PresetManager::deleteFolder() {
    if (!model)
        return;
    const std::string text = "Do you want to delete '" + model->selectedFolder.name + "' ?";
    ShowMessageYesNoDialogEvent ask(text.c_str(), kDeleteFolderDialog, "", nullptr);
    postEvent(&ask);
}

void PresetManager::clearHistory() {
    ShowMessageYesNoDialogEvent ask("Do you want to clear history?", kClearHistoryDialog, "", nullptr);
    postEvent(&ask);
}

void PresetManager::copySelectedPresets() {
    // Copying replaces the clipboard instead of adding to it; with nothing selected it ends up
    // empty and pasting is disabled.
    presetClipboard.clear();
    if (presetListDelegate)
        presetListDelegate->collectSelected(presetClipboard);
    // Factory folders and banks take no pasted presets, so the paste button stays off there even
    // with a full clipboard.
    const bool readOnly = model && (model->selectedFolder.isFactory || model->selectedFolder.isBank);
    setEditButtonEnabled(kPastePresetsButton, !presetClipboard.empty() && !readOnly);
}

void PresetManager::copyFolder() {
    if (!model)
        return;
    folderClipboard = model->selectedFolder;
    // A pending folder allows no command at all. A user folder gains paste now that the clipboard
    // is filled: a command mask of 5 becomes 13. With a factory folder or no folder the mask is
    // used as it is.
    int32_t mask = folderClipboard.commandMask;
    if (folderClipboard.pending)
        mask = 0;
    else if (folderClipboard.id != -1 && !folderClipboard.isFactory)
        mask |= kPasteBit;
    // Forced, so that buttons whose bits are clear are also switched off; not always, so an
    // unchanged mask costs nothing.
    setFolderButtonMask(mask, true, false);
}

void PresetManager::markFavorite(bool toggleButton) {
    if (!model)
        return;
    // Reads the button before any flip. With toggleButton the new mark is the opposite and the
    // button is moved to match; without it the button's present value is the mark to apply.
    bool favourite = favoriteButton && favoriteButton->getValue() != 0.0f;
    if (toggleButton && favoriteButton) {
        favourite = !favourite;
        favoriteButton->setValue(favourite ? 1.0f : 0.0f);
        favoriteButton->invalid();
    }
    Bank* bank = getBank();
    Preset* current = bank ? bank->currentPreset() : nullptr;
    std::vector<int32_t> ids;
    for (TableItem& row : presetRows) {
        if (!row.selected)
            continue;
        ids.push_back(row.id);
        row.favourite = favourite;
        // The preset loaded in the bank is a separate object from the row, so it needs the mark
        // too if it is among those selected.
        if (current && current->getDatabaseId() == row.id)
            current->setFavorite(favourite ? 1 : 0);
        // A preset file of the user library keeps the mark itself.
        if (row.type != 0 || row.factory || !bank)
            continue;
        // A fresh copy is loaded and written back, so unsaved edits in the bank's current preset
        // do not reach the file through this step.
        if (std::unique_ptr<Preset> preset = model->loadPreset(row.id)) {
            preset->setFavorite(favourite ? 1 : 0);
            writePresetJson(*preset, *bank);
        }
    }
    // The browse list holds its own items, which may include the same presets, so they are matched
    // by id and updated as well.
    for (TableItem& item : model->browseList)
        for (const int32_t id : ids)
            if (item.id == id)
                item.favourite = favourite;
    // The rows already show the new mark; the worker receives the ids and the value to process at
    // idle time, and nothing is queued when no row was selected.
    if (!ids.empty())
        addIdleWorker(new MarkPresetsAsFavorite(this, new FinishIndexingIdleWorker(this), ids, favourite));
    if (presetList)
        presetList->invalid();
}

void PresetManager::startRescan() {
    // A request made during a running scan is ignored, not queued.
    if (rescanThread && !rescanThread->isRunning())
        rescanThread->start();
}

void PresetManager::setMetadataIncludesFactory(bool include) {
    const int32_t tab = currentLeftTab();
    if (!model || !presetListDelegate || (tab != kAuthorsTab && tab != kTagsTab))
        return;
    // Set before the rebuild that follows. On the other tabs the method returns earlier and the
    // flag keeps its value.
    includeFactoryPresets = include;
    presetListDelegate->rebuildFromMetadata(model->metadataSelections[static_cast<std::size_t>(tab - 1)], nullptr,
                                            true);
}

bool PresetManager::openContextFolder() {
    if (!model)
        return false;
    Config* config = getConfig();
    std::string folder = normalizePath(model->contextFolderPath);
    // Trailing slashes go from both sides of the comparison below, so "/lib/" and "/lib" count as
    // the same folder.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::string factory = config ? normalizePath(config->factoryPresetsFolder()) : std::string();
    while (factory.size() > 1 && factory.back() == '/')
        factory.pop_back();
    const std::string user = userLibraryRoot();
    // Only a folder of the libraries: the path comes from the index, which a library
    // copied from elsewhere may have filled.
    const bool inside = !folder.empty() && folder.find("/../") == std::string::npos &&
                        (folder == user || isInsideFolder(user, folder) ||
                         (!factory.empty() && (folder == factory || isInsideFolder(factory, folder))));
    std::error_code error;
    // The order matters: the disk is not touched and the file manager not started unless the path
    // passed the library test. The error_code overload makes a missing folder yield false instead
    // of throwing, and every failure ends in the same message.
    if (inside && std::filesystem::is_directory(folder, error) && os::openFolderInFileManager(folder))
        return true;
    ShowMessageOkDialogEvent gone(kFolderGoneText, 0, "", nullptr);
    postEvent(&gone);
    return false;
}

void PresetManager::markDefaultPreset() {
    Bank* bank = getBank();
    Config* config = getConfig();
    if (!bank || !config)
        return;
    config->defaultPresetName = bank->currentPresetName();
    // Called before the values are read, so that what it changes in the bank is part of the stored
    // default. Saving comes last and covers both name and values.
    bank->takeDescriptorValues();
    config->setDefaultPresetValues(bank->getCurrentValues());
    config->save();
}

} // namespace orvik
