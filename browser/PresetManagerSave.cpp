// Saving the changed current preset from the browser: over its own file, beside a bank
// or older preset file as a new preset file, or as a new "init" preset after the init
// sound was loaded; and the one writer of preset files the browser uses.

#include "browser/CRightDataBrowserDelegate.h"
#include "browser/IdleWorkers.h"
#include "browser/PresetManager.h"
#include "core/Config.h"
#include "core/Constants.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "core/WorkspaceErrorDialog.h"
#include "core/events/DialogEvents.h"
#include "core/events/PresetEvents.h"
#include "platform/gui/dialogs/ToolkitFileOpsUi.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "platform/kit/FileSystem.h"
#include "presets/Bank.h"
#include "presets/FileOps.h"
#include "presets/JsonPresetFile.h"
#include "presets/Preset.h"
#include "presets/PresetReference.h"
#include "presets/SafeFileName.h"
#include "workspace/MetadataStorage.h"
#include "workspace/NewFileIndexer.h"
#include "workspace/PresetManagerModel.h"

#include <algorithm>
#include <cctype>

namespace orvik {

namespace {

constexpr char kSaveFailedText[] = "Failed to save preset";
constexpr char kInitFileName[] = "init";
// Presets of this kind live in a preset file of their own and can be saved over it; the others
// need a new file.
constexpr int32_t kJsonPresetKind = 0;

} // namespace

// The folder must come without a trailing slash. With "/lib", the path "/lib/a" is inside, while
// "/library/a" fails on the character after the prefix and "/lib" itself does not count.
bool PresetManager::isInsideFolder(const std::string& folder, const std::string& path) {
    return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

bool PresetManager::hasPresetExtension(const std::string& path) {
    std::string lower = path;
    // The cast to unsigned char matters, since tolower is undefined for negative values, which
    // bytes of non-ASCII names can have. Only the path is lowered, so the extension constant has
    // to be lower case.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return endsWith(lower, presetFileExtension);
}

void PresetManager::postSaveFailed() {
    ShowMessageOkDialogEvent failed(kSaveFailedText, 0, "", nullptr);
    postEvent(&failed);
}

// Uses the file dialogs supplied to the browser if there are some, else toolkit dialogs that live
// just for this call.
std::optional<std::vector<std::string>> PresetManager::chooseFiles(const FileOpsUi::SelectorRequest& request) {
    if (fileOpsUi)
        return fileOpsUi->chooseFiles(request);
    vstgui::ToolkitFileOpsUi dialogs(getFrame(), zoom);
    return dialogs.chooseFiles(request);
}

// Writes to the path the preset itself carries, so callers set that path first. A refused target
// and a failed write both return false.
bool PresetManager::writePresetJson(const Preset& preset, Bank& bank) {
    const std::string path = normalizePath(preset.getPath());
    // Only ever a preset file: never a bank or older preset file it was read from, never
    // into the read-only factory library.
    if (!hasPresetExtension(path))
        return false;
    if (MetadataStorage* storage = getMetadataStorage();
        storage && isInsideFolder(normalizePath(storage->getFactoryFolder()), path))
        return false;
    return writeJsonPresetFileWithFavorite(path, preset, bank);
}

// Either asks first or saves at once. The question comes up for factory presets, for presets
// without an indexed folder and whenever confirmation is switched on; otherwise the preset's kind
// decides between a new file and its own.
void PresetManager::saveModifiedPreset(bool strict) {
    Bank* bank = getBank();
    MetadataStorage* storage = getMetadataStorage();
    Config* config = getConfig();
    if (!model || !model->presetModified || !bank || !storage || !config || !presetListDelegate)
        return;
    bank->storeCurrent();
    Preset* current = bank->currentPreset();
    if (!current)
        return;
    FolderRow folder;
    // A failed lookup ends the save with the storage's message. A preset that simply has no folder
    // is no error: it keeps id -1 and goes on to the question.
    if (const StorageResult found = storage->getPresetFolder(current->getDatabaseId(), folder); found.isError()) {
        postWorkspaceErrorDialog(found.message, getEventBus(), 0);
        return;
    }
    if (folder.isFactory || config->confirmSavingChanges || folder.id == -1) {
        PresetManagerModel::PendingLoad& pending = model->pendingLoad;
        // Target and loaded are the same preset because no other one is waiting to be loaded; the
        // index and cell of -1 likewise point at no list row.
        pending.target = model->loadedPreset;
        pending.loaded = model->loadedPreset;
        pending.index = -1;
        pending.cell = {-1, -1};
        pending.source = {0, -1};
        pending.strict = strict ? 1 : 0;
        // Saving in place is offered only for a preset file of the user library.
        const bool inPlace = config->confirmSavingChanges && folder.id != -1 && !folder.isFactory &&
                             pending.loaded.type == kJsonPresetKind && current->getKind() == kJsonPresetKind;
        // The event carries a pointer to the model's own record, not to a local, so the record
        // still exists after this method returns.
        ShowMessageDialogEvent ask(kSaveModifiedText, kSaveModifiedDialog,
                                   inPlace ? kSaveAnswersWithInPlace : kSaveAnswersNewFileOnly, attentionCaption,
                                   &model->pendingLoad);
        postEvent(&ask);
        return;
    }

    const std::string root = userLibraryRoot();
    if (current->getKind() != kJsonPresetKind) {
        // A bank entry or an older preset file: a new preset file where the folder saves
        // (beside a bank file), under a name that is safe and not taken.
        SaveTarget target;
        // Tells the two kinds of failure apart: a storage error brings its own message, while an
        // unusable name or path gets the general one.
        StorageResult lookup;
        std::string path;
        std::string fileName;
        // The order matters: the folder is needed to pick a free name, and the name to check the
        // path. The joined path is thrown away; only whether it can be formed under the library
        // root counts.
        if (!saveTarget(FolderItem::fromRow(folder, false), target, lookup) ||
            !makeUniqueFilePath(target.absolutePath, makeSafeFileName(current->name()), presetFileExtension, path,
                                fileName) ||
            !joinLibraryPath(root, target.relativePath.empty() ? fileName : target.relativePath + "/" + fileName)) {
            if (lookup.isError())
                postWorkspaceErrorDialog(lookup.message, getEventBus(), 0);
            else {
                postSaveFailed();
            }
            return;
        }
        presetListDelegate->savePreset(model->loadedPreset, path);
        return;
    }

    // Over its own file, as the index names it: the preset's name may be a shortened
    // form of the file's.
    PresetReference row;
    // Stays empty when the index has no usable row for the preset or the row belongs to the
    // factory library, which then counts as a failed save.
    std::optional<std::string> path;
    if (storage->getPreset(current->getDatabaseId(), row).isOk() && row.id >= 0 && !row.factory)
        path = joinLibraryPath(root, row.relPath.empty() ? row.filename : row.relPath + "/" + row.filename);
    if (path)
        current->setPath(*path);
    if (!path || !writePresetJson(*current, *bank)) {
        postSaveFailed();
        return;
    }
    OnPresetReloadedEvent reloaded(current);
    postEvent(&reloaded);
    if (presetList)
        presetList->recalculateLayout(true);
    PresetListSelectionChangeEvent selection(presetListDelegate->selectedCount());
    postEvent(&selection);
}

// Writes the current preset into the selected folder under a free name based on "init", then
// indexes the file and ties the preset to its new row.
void PresetManager::savePresetAsFile() {
    Bank* bank = getBank();
    MetadataStorage* storage = getMetadataStorage();
    Preset* current = bank ? bank->currentPreset() : nullptr;
    if (!model || !storage || !current)
        return;
    SaveTarget target;
    StorageResult lookup;
    std::string path;
    std::string fileName;
    if (!saveTarget(model->selectedFolder, target, lookup) ||
        !makeUniqueFilePath(target.absolutePath, kInitFileName, presetFileExtension, path, fileName)) {
        if (lookup.isError())
            postWorkspaceErrorDialog(lookup.message, getEventBus(), 0);
        return;
    }
    bank->storeCurrent();
    current->setPath(path);
    // The name follows the file name actually chosen, which differs from plain "init" when that is
    // taken. It is set before the write so that the file carries it too.
    current->setName(kit::fileNameWithoutExtensionOf(fileName));
    // Leaving here keeps the preset marked as modified and the index untouched.
    if (!writePresetJson(*current, *bank)) {
        postSaveFailed();
        return;
    }
    NewFileIndexer* indexer = storage->createFileIndexer(userLibraryRoot(), 0);
    const std::string relative = target.relativePath.empty() ? fileName : target.relativePath + "/" + fileName;
    // Without an indexer the id is -1, so the block below is skipped and the preset keeps its
    // former database id, although its file exists.
    const int32_t id = indexer ? indexer->indexFile(relative, false) : -1;
    PresetReference row;
    if (id >= 0 && storage->getPreset(id, row).isOk() && row.id >= 0) {
        current->setDatabaseId(id);
        current->setReference(row.toJson());
        current->setKind(kJsonPresetKind);
    }
    // Cleared even if indexing failed, because the sound itself is on disk by now.
    model->presetModified = false;
    HighlightLoadedPresetEvent locate(true);
    postEvent(&locate);
    // The counters are rebuilt on a later idle tick, and the chained worker runs right after them.
    addIdleWorker(new RebuildPresetCounterIdleWorker(this, new FinishIndexingIdleWorker(this)));
    if (indexer)
        indexer->forget();
}

} // namespace orvik
