// The preset list's question before a changed sound is replaced: save it over its own
// file, save it to a new file, or drop the changes, as the settings say; the answer; and
// the request for the init sound, which passes through the same question.

#include "browser/CRightDataBrowserDelegate.h"

#include "browser/IdleWorkers.h"
#include "browser/PresetManager.h"
#include "core/Config.h"
#include "core/Constants.h"
#include "core/PathUtils.h"
#include "core/StringUtils.h"
#include "core/WorkspaceErrorDialog.h"
#include "core/events/DialogEvents.h"
#include "core/events/EditorEvents.h"
#include "core/events/PresetEvents.h"
#include "core/params/ParameterInfo.h"
#include "editor/UndoItems.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "presets/Bank.h"
#include "presets/Preset.h"
#include "presets/PresetReference.h"
#include "workspace/MetadataStorage.h"
#include "workspace/NewFileIndexer.h"
#include "workspace/PresetManagerModel.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace orvik {

namespace {

constexpr char kSelectorTitle[] = "Select output file name";
// Where the question comes from: the preset list, the history list, the search list.
constexpr int32_t kFromPresetList = 0;
// For these two lists source[1] holds the row that onSaveModifiedAnswer selects afterwards.
constexpr int32_t kFromHistory = 1;
constexpr int32_t kFromSearch = 2;

// A row that carries only the init sound's id and otherwise keeps the TableItem defaults;
// onSaveModifiedAnswer recognises the init sound by that id alone.
TableItem initRow() {
    TableItem row;
    row.id = PresetManagerModel::kInitPresetId;
    return row;
}

} // namespace

// Returns true only when a question has been posted. The caller must then stop, because
// onSaveModifiedAnswer finishes the load from the model's pendingLoad. False tells the caller to
// go on: nothing was modified, the changes were saved without asking, or the settings let them go.
bool CRightDataBrowserDelegate::checkSaveModified(const TableItem& loaded, const TableItem& target, int32_t index,
                                                  Cell cell, std::array<int32_t, 2> source, bool strict) {
    PresetManagerModel* model = panel->getModel();
    Bank* bank = panel->getBank();
    Config* config = panel->getConfig();
    if (!model || !bank || !config)
        return false;
    // The record lives in the model because the dialog event carries its address and the answer
    // arrives in another method. It is filled before the check for changes, so each call that gets
    // this far replaces the previous request.
    PresetManagerModel::PendingLoad& pending = model->pendingLoad;
    pending.target = target;
    pending.loaded = loaded;
    pending.index = index;
    pending.cell = {cell.row, cell.column};
    pending.source = source;
    pending.strict = strict ? 1 : 0;
    if (!model->presetModified)
        return false;
    const Preset* current = bank->preset(-1);
    const bool isInit = current && current->getDatabaseId() == PresetManagerModel::kInitPresetId;
    // Only a preset file of the user's own can be written over; factory rows, rows of another type
    // and the init sound need a new file.
    const bool userPresetFile = loaded.type == 0 && !loaded.factory && !isInit;
    if (config->saveChangesWithoutConfirm && userPresetFile) {
        savePreset(loaded, std::string());
        return false;
    }
    // With only saveChangesWithoutConfirm set, a changed init sound still brings up the question,
    // since it has no file to save over. A changed factory preset matches neither condition and
    // falls through to false.
    if (config->confirmSavingChanges || (config->saveChangesWithoutConfirm && isInit)) {
        const int32_t answers = loaded.id != -1 && userPresetFile ? PresetManager::kSaveAnswersWithInPlace
                                                                  : PresetManager::kSaveAnswersNewFileOnly;
        ShowMessageDialogEvent ask(PresetManager::kSaveModifiedText, PresetManager::kSaveModifiedDialog, answers,
                                   attentionCaption, &model->pendingLoad);
        panel->postEvent(&ask);
        return true;
    }
    // The changes are dropped by the load that follows.
    return false;
}

// An empty targetPath writes the current preset over its own file. With a path, the preset is
// moved to that file, written, indexed if it lies in the user library, and then made the loaded
// row.
void CRightDataBrowserDelegate::savePreset(const TableItem& row, const std::string& targetPath) {
    (void)row;
    PresetManagerModel* model = panel->getModel();
    Bank* bank = panel->getBank();
    MetadataStorage* storage = panel->getMetadataStorage();
    Preset* current = bank ? bank->preset(-1) : nullptr;
    if (!model || !current || !storage)
        return;
    bank->storeCurrent();
    if (targetPath.empty()) {
        // Its own file; the writer refuses a bank, an older preset file or the factory
        // library, which are never written over.
        if (!panel->writePresetJson(*current, *bank))
            panel->postSaveFailed();
        return;
    }
    const std::string path = normalizePath(targetPath);
    // writePresetJson takes no path argument, so the preset must carry the new path before the
    // call.
    current->setPath(path);
    if (!panel->writePresetJson(*current, *bank)) {
        panel->postSaveFailed();
        return;
    }
    // A file saved outside the user library is written but not indexed, and the preset keeps its
    // database id.
    const std::string root = panel->userLibraryRoot();
    if (!PresetManager::isInsideFolder(root, path))
        return;
    NewFileIndexer* indexer = storage->createFileIndexer(root, 0);
    if (!indexer)
        return;
    // The index wants a path relative to the library: with root /u/lib, the file
    // /u/lib/Bass/A.opf2 is cut to /Bass/A.opf2 and then trimmed. The cut relies on the folder
    // check above, as substr throws when the path is shorter than the root. From here on, each way
    // out calls indexer->forget().
    const int32_t id = indexer->indexFile(trimPathSeparators(path.substr(root.size())), false);
    PresetReference saved;
    if (const StorageResult read = storage->getPreset(id, saved); read.isError()) {
        postWorkspaceErrorDialog(read.message, panel->getEventBus(), 0);
        indexer->forget();
        return;
    }
    // Without a valid row for the file, the preset keeps its old identity and only the views are
    // told to refresh.
    if (id < 0 || saved.id < 0) {
        OnPresetReloadedEvent reloaded(current);
        panel->postEvent(&reloaded);
        panel->addIdleWorker(new HighlightLoadedPresetIdleWorker(panel, nullptr, false));
    } else {
        // checkSaveModified reads this id to spot the init sound, so an init sound saved under its
        // own new id counts as an ordinary user preset next time.
        current->setDatabaseId(id);
        current->setReference(saved.toJson());
        current->setName(saved.name);
        current->setKind(0);
        TableItem loaded;
        loaded.id = id;
        loaded.name = saved.name;
        loaded.type = saved.type;
        loaded.selected = true;
        loaded.favourite = saved.favourite;
        loaded.loaded = true;
        loaded.dirId = model->selectedFolder.id;
        loaded.factory = saved.factory;
        // onInitRequest hands this row to checkSaveModified, whose type, factory and id tests
        // decide whether saving in place is offered.
        model->loadedPreset = loaded;
        OnPresetReloadedEvent reloaded(current);
        panel->postEvent(&reloaded);
        panel->addIdleWorker(
            new RebuildPresetCounterIdleWorker(panel, new HighlightLoadedPresetIdleWorker(panel, nullptr, false)));
    }
    model->presetModified = false;
    indexer->forget();
}

// Returns an empty string when no file was chosen, which the caller takes as nothing to save. The
// bank must exist here; onSaveModifiedAnswer checks that before calling.
std::string CRightDataBrowserDelegate::chooseSaveFile() {
    PresetManagerModel* model = panel->getModel();
    Preset* current = panel->getBank()->preset(-1);
    FileOpsUi::SelectorRequest request;
    request.style = FileOpsUi::SelectorStyle::Save;
    request.title = kSelectorTitle;
    request.defaultName = current ? current->name() : std::string();
    request.types.push_back({"Orvik Preset (*.opf2)", "opf2", "", "opf2"});
    request.defaultType = 0;
    // The selected folder's place on disk: beside a bank file, the user library for a
    // factory folder.
    PresetManager::SaveTarget target;
    StorageResult lookup;
    // If no place is found for the selected folder, the request keeps its default initial
    // directory.
    if (model && panel->saveTarget(model->selectedFolder, target, lookup))
        request.initialDirectory = target.absolutePath;
    const auto chosen = panel->chooseFiles(request);
    if (!chosen || chosen->empty() || chosen->front().empty())
        return std::string();
    std::string path = chosen->front();
    // One extension, in the letter case the library lists: a ".OPF2" file would never
    // show in it on a case-sensitive file system.
    if (PresetManager::hasPresetExtension(path))
        path.resize(path.size() - std::char_traits<char>::length(presetFileExtension));
    // Both Lead and Lead.OPF2 come back as Lead plus presetFileExtension.
    return path + presetFileExtension;
}

// Takes up the load that checkSaveModified held back: it saves as answered, then continues
// according to where the request came from. Any result other than Yes or SaveAs saves nothing.
void CRightDataBrowserDelegate::onSaveModifiedAnswer(int32_t result) {
    PresetManagerModel* model = panel->getModel();
    Bank* bank = panel->getBank();
    Config* config = panel->getConfig();
    if (!model || !bank || !config)
        return;
    // A copy: a load below may ask again and fill the model's record anew.
    const PresetManagerModel::PendingLoad ctx = model->pendingLoad;
    if (result == dialogResult::Yes) {
        savePreset(ctx.loaded, std::string());
    } else if (result == dialogResult::SaveAs) {
        bank->storeCurrent();
        const std::string path = chooseSaveFile();
        if (!path.empty()) {
            savePreset(ctx.loaded, path);
            panel->addIdleWorker(
                new RebuildPresetCounterIdleWorker(panel, new HighlightLoadedPresetIdleWorker(panel, nullptr, true)));
        }
    }
    // History and search requests go back to their lists as a row to select, so the pending
    // target, index and cell are not used for them.
    switch (ctx.source[0]) {
    case kFromHistory: {
        SelectHistoryRowEvent select(ctx.source[1]);
        panel->postEvent(&select);
        return;
    }
    case kFromSearch: {
        SelectGlobalSearchRowEvent select(ctx.source[1]);
        panel->postEvent(&select);
        return;
    }
    default:
        break;
    }
    model->fromHistory = false;
    // A strict request goes on to the load only after Yes; SaveAs has written its file by now but
    // loads nothing.
    if (ctx.strict && result != dialogResult::Yes)
        return;
    // The same choice between applying in place and loading as in onInitRequest; the two paths
    // must stay in step, since the question may or may not come between.
    if (config->applyInitToCurrent && ctx.target.id == PresetManagerModel::kInitPresetId) {
        applyInitInPlace();
        return;
    }
    if (!loadItem(ctx.target, ctx.index, Cell{ctx.cell[0], ctx.cell[1]}, true, false)) {
        postLoadFailed();
        return;
    }
    if (ctx.target.id == PresetManagerModel::kInitPresetId) {
        panel->selectLeftTab(PresetManager::kFolderTab, true, true);
        panel->savePresetAsFile();
    }
}

// Replaces the current sound with the init sound without going through loadItem. If the init
// preset can't be loaded, it returns before the undo list or the sound is touched.
void CRightDataBrowserDelegate::applyInitInPlace() {
    PresetManagerModel* model = panel->getModel();
    Bank* bank = panel->getBank();
    Preset* current = bank ? bank->preset(-1) : nullptr;
    std::unique_ptr<Preset> init = model ? model->loadPreset(PresetManagerModel::kInitPresetId) : nullptr;
    if (!current || !init)
        return;
    // The undo item is built from the current preset, so it must be made before loadIntoCurrent
    // replaces the sound.
    panel->pushUndo(new InitPresetUndoItem(panel, *current));
    bank->loadIntoCurrent(*init, false);
    // No row stands for the sound any more, so the loaded marks go before the list is laid out
    // again.
    for (TableItem& row : rows())
        row.loaded = false;
    panel->showPresetInfo(init.get());
    if (vstgui::CDataBrowser* browser = panel->getPresetList())
        browser->recalculateLayout(true);
    model->presetModified = false;
    OnSetPresetInitValuesEvent applied(false);
    panel->postEvent(&applied);
}

// Compares first, then asks, then applies or loads, so a sound that already equals the init sound
// never raises the question.
void CRightDataBrowserDelegate::onInitRequest() {
    PresetManagerModel* model = panel->getModel();
    Bank* bank = panel->getBank();
    Config* config = panel->getConfig();
    if (!model || !bank || !config)
        return;
    std::unique_ptr<Preset> init = model->loadPreset(PresetManagerModel::kInitPresetId);
    if (!init)
        return;
    // Built from the parameters' present values, so that edits made since the last load count in
    // the comparison.
    Preset playing;
    for (int32_t i = 0; i < Bank::kValueCount; ++i)
        playing.setValue(i, bank->parameterDescriptor(i)->currentValue());
    // Already the init sound: nothing to do.
    if (playing.parameterDigest() == init->parameterDigest())
        return;
    const TableItem row = initRow();
    // The init sound has no list row, hence index -1 and an empty cell. The preset list is given
    // as source so that the answer takes the default branch of onSaveModifiedAnswer, which does
    // the rest of this method's work.
    if (checkSaveModified(model->loadedPreset, row, -1, Cell{}, {kFromPresetList, -1}, false))
        return;
    if (config->applyInitToCurrent) {
        applyInitInPlace();
        return;
    }
    if (panel->currentLeftTab() != PresetManager::kFolderTab)
        panel->selectLeftTab(PresetManager::kFolderTab, true, true);
    if (!loadItem(row, -1, Cell{}, true, false)) {
        postLoadFailed();
        return;
    }
    panel->savePresetAsFile();
}

} // namespace orvik
