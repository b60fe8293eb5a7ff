/*
 * Carries out the preset browser's postponed work on the panel's idle ticks, reaching the model,
 * lists and database through the owning panel. The two search workers keep the filter text of the
 * moment they were made and compare it with the model's when they run, which is how outdated ones
 * drop out. The database workers share one recount helper and take a next worker, so a display
 * refresh can follow the new counts in the same tick. Work on other parts of the browser is
 * requested by posting events rather than by direct calls.
 */
#include "browser/IdleWorkers.h"

#include "browser/CDataBrowserDelegateHolder.h"
#include "browser/CFolderDataBrowserDelegate.h"
#include "browser/CRightDataBrowserDelegate.h"
#include "browser/PresetManager.h"
#include "core/Config.h"
#include "core/PathUtils.h"
#include "core/events/DialogEvents.h"
#include "core/events/PresetEvents.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "workspace/MetadataStorage.h"
#include "workspace/NewFileIndexer.h"
#include "workspace/PresetManagerModel.h"

#include <utility>

namespace orvik {

namespace {

// Recounts the library through an indexer of the user library; the indexer's own
// connection goes with it.
void recount(PresetManager* panel, bool everything) {
    // Without settings or storage the counters simply stay as they are.
    Config* config = panel->getConfig();
    MetadataStorage* storage = panel->getMetadataStorage();
    if (!config || !storage)
        return;
    // The caller holds a reference to the indexer and gives it up with forget at the end. A return
    // added between the two would leak the indexer and its connection.
    NewFileIndexer* indexer = storage->createFileIndexer(normalizePath(config->workspaceDir), 0);
    if (!indexer)
        return;
    if (everything)
        indexer->updateAllCounts();
    else
        indexer->updateCounts(false);
    indexer->forget();
}

} // namespace

// The text is copied here, at queueing time; reading it in run would make the comparison there
// always succeed.
SearchDelayWorker::SearchDelayWorker(PresetManager* owner)
    : IdleWorkerBase(owner, nullptr, kTicks), captured(owner->getModel()->filterText) {}

// If "pa" becomes "pad" before the first worker's countdown ends, that worker finds "pad" in the
// model and returns, and the second one applies "pad". Typing on and then back to "pa" leaves two
// workers that match, and the same filter is just posted twice.
void SearchDelayWorker::run() {
    // A later keystroke queued a worker of its own: this one is stale.
    if (owner->getModel()->filterText != captured)
        return;
    UpdatePresetFilterEvent event(&captured);
    owner->postEvent(&event);
}

GlobalSearchDelayWorker::GlobalSearchDelayWorker(PresetManager* owner)
    : IdleWorkerBase(owner, nullptr, kTicks), captured(owner->getModel()->globalFilterText) {}

// Compares with globalFilterText, which is separate from the list filter's text, so typing in one
// search field never makes the other's worker stale. The layout is recalculated after the event,
// once the new filter has been posted.
void GlobalSearchDelayWorker::run() {
    if (owner->getModel()->globalFilterText != captured)
        return;
    UpdatePresetGlobalFilterEvent event(&captured);
    owner->postEvent(&event);
    if (vstgui::CDataBrowser* list = owner->getGlobalSearchList())
        list->recalculateLayout(true);
}

FinishIndexingIdleWorker::FinishIndexingIdleWorker(PresetManager* owner, bool rebuildList)
    : IdleWorkerBase(owner, nullptr, 0), rebuildList(rebuildList) {}

void FinishIndexingIdleWorker::run() {
    PresetManagerModel* model = owner->getModel();
    // The presets are listed before the left pane, because the default branch below copies
    // presetRows into the browse list and needs the fresh rows.
    if (rebuildList)
        owner->getPresetListDelegate()->rebuildFromFolder(nullptr, true, false, false, true);
    vstgui::CDataBrowser* left = owner->getLeftBrowser();
    vstgui::COnOffButton* generation = owner->getOnOffButton(PresetManager::kGenerationButton);
    // Stays false on every tab but the folder tab, so the button is disabled wherever no target
    // folder is selected.
    bool generationAllowed = false;
    switch (const int32_t tab = owner->currentLeftTab()) {
    case PresetManager::kFolderTab: {
        owner->getFolderDelegate()->rebuildTree(left, false, true, false);
        // Read after the rebuild, so the decision uses the selection the tree ended up with. An id
        // of -1 means no folder; factory folders and banks also leave the button off.
        const FolderItem& folder = model->selectedFolder;
        generationAllowed = folder.id != -1 && !folder.isFactory && !folder.isBank;
        break;
    }
    case PresetManager::kAuthorsTab:
    case PresetManager::kTagsTab:
        owner->reloadMetadataTab(tab);
        break;
    default: {
        owner->getFavouriteFoldersDelegate()->rebuildTree(left, false, true, true);
        // The address test avoids copying the list onto itself. The event passes a pointer to
        // browseList, so the copy has to come before it.
        if (&model->browseList != &owner->presetRows)
            model->browseList = owner->presetRows;
        PresetsToBrowseListChangedEvent event(&model->browseList);
        owner->postEvent(&event);
        break;
    }
    }
    if (generation) {
        generation->setMouseEnabled(generationAllowed);
        generation->invalid();
    }
    if (left)
        left->recalculateLayout(true);
    // Posted last, so a progress dialog stays up until the pane has been refreshed.
    CloseAsyncMessageDialogEvent close;
    owner->postEvent(&close);
}

HighlightLoadedPresetIdleWorker::HighlightLoadedPresetIdleWorker(PresetManager* owner, IdleWorkerBase* next,
                                                                 bool flag)
    : IdleWorkerBase(owner, next, 0), flag(flag) {}

void HighlightLoadedPresetIdleWorker::run() {
    HighlightLoadedPresetEvent event(flag);
    owner->postEvent(&event);
}

RebuildPresetCounterIdleWorker::RebuildPresetCounterIdleWorker(PresetManager* owner, IdleWorkerBase* next)
    : IdleWorkerBase(owner, next, 0) {}

void RebuildPresetCounterIdleWorker::run() { recount(owner, true); }

// The ids are moved into the worker, so a selection that changes before the tick does not alter
// which presets are marked.
MarkPresetsAsFavorite::MarkPresetsAsFavorite(PresetManager* owner, IdleWorkerBase* next, std::vector<int32_t> ids,
                                             bool favorite)
    : IdleWorkerBase(owner, next, 0), ids(std::move(ids)), favorite(favorite) {}

void MarkPresetsAsFavorite::run() {
    if (MetadataStorage* storage = owner->getMetadataStorage())
        storage->setFavorite(ids, favorite);
    // The flag is written first because the recount reads the database. It asks for the smaller
    // recount, not the full one RebuildPresetCounterIdleWorker does.
    recount(owner, false);
}

AsyncReloadChunk::AsyncReloadChunk(PresetManager* owner) : IdleWorkerBase(owner, nullptr, 0) {}

void AsyncReloadChunk::run() {
    ReloadChunkEvent event;
    owner->postEvent(&event);
}

} // namespace orvik
