// The preset list's loading road: a click, a key or a host switch picks a row, the row's
// preset is read through the model and announced as the new sound; and the rebuilds of
// the list from the database.

#include "browser/CRightDataBrowserDelegate.h"

#include "browser/PresetManager.h"
#include "core/WorkspaceErrorDialog.h"
#include "core/events/PresetEvents.h"
#include "editor/UndoItems.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "platform/gui/lists/CScrollbar.h"
#include "presets/Bank.h"
#include "presets/Preset.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>

namespace orvik {

namespace {


// One id sets both the selected and the loaded mark; rebuildFromFolder may separate them
// afterwards. The listKey ends up in dirId, which navigate, loadAt and loadItem compare to tell
// whether the loaded preset and a list belong together.
TableItem tableItem(PresetRow row, int32_t markedId, int32_t listKey) {
    TableItem item;
    item.id = row.id;
    item.name = std::move(row.name);
    item.type = row.type;
    item.selected = item.loaded = row.id == markedId;
    item.favourite = row.favourite;
    item.dirId = listKey;
    item.factory = row.factory;
    return item;
}

// With a repeated id the first row wins; -1 means not found, which callers test with >= 0.
int32_t positionOf(const std::vector<TableItem>& list, int32_t id) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id)
            return static_cast<int32_t>(i);
    return -1;
}

} // namespace

void CRightDataBrowserDelegate::publish(const std::vector<TableItem>& list) {
    PresetManagerModel* model = panel->getModel();
    // onFilter passes the model's own list, for which the copy is skipped. The event points at the
    // model's list rather than the caller's, so later changes to rows() reach the browsed list
    // only through another publish.
    if (&model->browseList != &list)
        model->browseList = list;
    PresetsToBrowseListChangedEvent event(&model->browseList);
    panel->postEvent(&event);
}

// Works out the next position on the grid, then loads it from the browsed list. The grid's height
// and column count come from the rows shown, the entries from model->browseList.
void CRightDataBrowserDelegate::navigate(int32_t key, vstgui::CDataBrowser* browser, bool fromKeyEvent,
                                         bool historyFlag) {
    PresetManagerModel* model = panel->getModel();
    if (!model)
        return;
    if (panel->currentLeftTab() == PresetManager::kFolderTab &&
        model->selectedFolder.id != model->loadedPreset.dirId) {
        // The list shown is not the one the loaded preset came from: the keys step
        // through the list shown, a host's switch finds the loaded preset first.
        if (fromKeyEvent) {
            // With no loaded index the key counts as a fresh start: Down or Right loads the first
            // row of the list just published, while Left and Up do nothing.
            model->loadedIndex = -1;
            publish(rows());
        } else {
            HighlightLoadedPresetEvent locate(true);
            panel->postEvent(&locate);
        }
    }
    // The grid, the count and the loaded index are read after the step above, which may have
    // changed the list they describe.
    const int32_t perColumn = dbGetNumRows(browser);
    const int32_t columns = dbGetNumColumns(browser);
    const auto count = static_cast<int32_t>(model->browseList.size());
    if (perColumn < 1 || count < 1)
        return;
    const int32_t from = model->loadedIndex;
    // A position the list no longer holds, or one that names another preset, is no
    // loaded row: the keys start from the top.
    const bool loadedRow = from >= 0 && from < count &&
                           model->browseList[static_cast<std::size_t>(from)].id == model->loadedPreset.id;
    int32_t column = 0;
    int32_t row = 0;
    if (loadedRow) {
        column = from / perColumn;
        row = from % perColumn;
        switch (key) {
        case vstgui::VKEY_LEFT:
            if (column > 0)
                --column;
            break;
        case vstgui::VKEY_UP:
            if (row > 0) {
                --row;
            } else if (column > 0) {
                // Up from the top of a column goes on at the bottom of the one before, so position
                // 18 at 18 rows per column leads to 17. In the first cell nothing moves.
                --column;
                row = perColumn - 1;
            }
            break;
        case vstgui::VKEY_RIGHT:
            if (column < columns - 1)
                ++column;
            // The last column may be shorter. With 50 rows at 18 per column, Right from position
            // 34 (column 1, row 16) would reach 52, so the row becomes 49 % 18 = 13 and the last
            // entry, 49, is taken.
            if (column * perColumn + row >= count)
                row = (count - 1) % perColumn;
            break;
        case vstgui::VKEY_DOWN:
            // The end of the list is tested before the row is raised, so Down on the last entry
            // changes nothing. From position 17 at 18 per column the row reaches 18 and wraps to
            // row 0 of column 1, position 18.
            if (column * perColumn + row < count - 1 && ++row >= perColumn) {
                row = 0;
                ++column;
            }
            break;
        default:
            return;
        }
    } else if (key != vstgui::VKEY_DOWN && key != vstgui::VKEY_RIGHT) {
        return;
    }
    // The columns are counted from the shown rows and the entries from the browsed list, so the
    // result is held inside the latter before it is used as an index.
    const int32_t position = std::clamp(column * perColumn + row, 0, count - 1);
    // A key that runs into the edge does not load the same preset again. Without a loaded row the
    // first entry is still loaded, even if the stale index happened to be 0.
    if (loadedRow && position == from)
        return;
    // The clamp may have moved the position, so the cell is worked out from it again.
    column = position / perColumn;
    row = position % perColumn;
    // A copy, since loadItem can replace the browsed list this entry lives in.
    const TableItem target = model->browseList[static_cast<std::size_t>(position)];
    const Cell cell{row, column};
    if (checkSaveModified(model->loadedPreset, target, position, cell, {0, -1}, false))
        return;
    const int32_t oldColumn = loadedRow ? from / perColumn : 0;
    if (!loadItem(target, position, cell, true, historyFlag)) {
        postLoadFailed();
        return;
    }
    if (column != oldColumn)
        scrollToColumn(column, oldColumn, columns, browser);
}

void CRightDataBrowserDelegate::loadAt(int32_t position, vstgui::CDataBrowser* browser, bool recordUndo) {
    PresetManagerModel* model = panel->getModel();
    if (!model)
        return;
    // The folders are compared on whichever tab is shown, unlike in navigate, where this applies
    // to the folder tab. The position is checked after the event, against the list as it then
    // stands.
    if (model->selectedFolder.id != model->loadedPreset.dirId) {
        HighlightLoadedPresetEvent locate(true);
        panel->postEvent(&locate);
    }
    const int32_t perColumn = dbGetNumRows(browser);
    if (position < 0 || position >= static_cast<int32_t>(model->browseList.size()) || perColumn < 1)
        return;
    const Cell cell{position % perColumn, position / perColumn};
    const TableItem target = model->browseList[static_cast<std::size_t>(position)];
    if (checkSaveModified(model->loadedPreset, target, position, cell, {0, -1}, false))
        return;
    // Read before loadItem, which sets loadedIndex to the new position; afterwards the old column
    // could no longer be told.
    const int32_t oldColumn = model->loadedIndex >= 0 ? model->loadedIndex / perColumn : 0;
    if (!loadItem(target, position, cell, recordUndo, false)) {
        postLoadFailed();
        return;
    }
    if (cell.column != oldColumn)
        scrollToColumn(cell.column, oldColumn, dbGetNumColumns(browser), browser);
}

bool CRightDataBrowserDelegate::loadItem(const TableItem& chosen, int32_t position, Cell cell, bool recordUndo,
                                         bool historyFlag) {
    PresetManagerModel* model = panel->getModel();
    if (!model)
        return false;
    // A copy: the row may live in a list that is replaced below.
    const TableItem row = chosen;
    // The preset is read before anything is changed, so a failed read leaves the model, the undo
    // history and the list as they were.
    std::unique_ptr<Preset> preset = model->loadPreset(row.id);
    if (!preset)
        return false;
    // A row from another folder makes the shown list the browsed one. Rows of a tag or author list
    // keep their own folders, so this can also happen between neighbours of one list.
    if (row.dirId != model->loadedPreset.dirId)
        publish(rows());
    if (recordUndo) {
        // The history restarts with this load as its first step. The undo item has to be built
        // before the assignments below, because it takes the old cell, index and preset.
        panel->clearUndoHistory();
        panel->pushUndo(new LoadPresetUntoItem(PresetManager::packCell(lastLoadedCell.row, lastLoadedCell.column),
                                               model->loadedIndex, model->loadedPreset, panel));
    }
    // The model is brought up to date before the event is posted, so handlers that read it find
    // the new preset and position.
    model->loadedTab = model->currentTab;
    model->loadedPreset = row;
    model->loadedIndex = position;
    model->appliedMetadataSelections = model->metadataSelections;
    // The last argument is true for a load from history and also for one made without an undo
    // entry. The list size is read after the possible publish above, so it fits the position.
    OnPresetLoadedEvent loaded(preset.get(), position, static_cast<int32_t>(model->browseList.size()),
                               historyFlag || !recordUndo);
    panel->postEvent(&loaded);
    // The event was given a bare pointer to the preset, so the preset has to live until the post
    // has returned.
    preset.reset();
    lastLoadedCell = cell;
    lastLoadedIndex = position;
    postSelectionChange(1);
    return true;
}

// Compares digests of the stored and the current parameters. Nothing is done for a sound already
// marked modified, nor for the init preset, and the early return also saves reading the stored
// preset again.
void CRightDataBrowserDelegate::compareWithStored(int32_t presetId) {
    PresetManagerModel* model = panel->getModel();
    Bank* bank = panel->getBank();
    Preset* current = bank ? bank->currentPreset() : nullptr;
    if (!model || !current || model->presetModified || current->getDatabaseId() == PresetManagerModel::kInitPresetId)
        return;
    // The sound was changed since its file was read (by another instance, or before a
    // restore): it counts as modified.
    std::unique_ptr<Preset> stored = model->loadPreset(presetId);
    // A stored preset that can't be read counts as different. The change is announced through the
    // usual parameter event, with the index -1 because no single parameter is meant.
    if (!stored || stored->parameterDigest() != current->parameterDigest()) {
        OnPresetParameterChangedEvent changed(-1, 0.0f);
        panel->postEvent(&changed);
    }
}

// Two ids are followed here: that of the bank's current preset, which sets the loaded mark and the
// return value, and that of the model's loaded preset, which sets the selection. They can differ
// until the model is brought into line below.
bool CRightDataBrowserDelegate::rebuildFromFolder(int32_t* foundIndex, bool publishList, bool favouritesOnly,
                                                  bool includeSubfolders, bool scrollToLoaded) {
    PresetManagerModel* model = panel->getModel();
    MetadataStorage* storage = panel->getMetadataStorage();
    Bank* bank = panel->getBank();
    if (!model || !storage || !bank)
        return false;
    const int32_t folder = model->selectedFolder.id;
    std::list<PresetRow> listed;
    // Without a selected folder the storage is not asked and the list becomes empty. A storage
    // error returns before the rows are touched, so the old list stays on show.
    if (folder != -1) {
        const StorageResult result =
            storage->getFolderPresets(listed, folder, favouritesOnly, includeSubfolders, model->filterText);
        if (result.isError()) {
            postWorkspaceErrorDialog(result.message, panel->getEventBus(), 0);
            return false;
        }
    }
    const int32_t bankId = bank->currentPreset() ? bank->currentPreset()->getDatabaseId() : -1;
    const int32_t loadedId = model->loadedPreset.id;
    std::vector<TableItem> built;
    built.reserve(listed.size());
    for (PresetRow& row : listed)
        built.push_back(tableItem(std::move(row), bankId, folder));

    const int32_t loadedAt = positionOf(built, loadedId);
    // If the bank holds preset 7 while the model names 12, and both are listed, row 12 is selected
    // and row 7 keeps the loaded mark.
    if (loadedAt >= 0) {
        // The loaded row alone is selected; the sound's own row keeps its marker.
        for (TableItem& item : built)
            item.selected = false;
        built[static_cast<std::size_t>(loadedAt)].selected = true;
    }
    const int32_t bankAt = positionOf(built, bankId);
    if (bankAt >= 0) {
        if (foundIndex)
            *foundIndex = bankAt;
        compareWithStored(bankId);
    }
    // The cached widths belong to the old names and must be gone before the layout is
    // recalculated, or the browser would be given them again.
    columnWidths.clear();
    rows() = std::move(built);

    vstgui::CDataBrowser* browser = panel->getPresetList();
    // This has to come before the scrolling below, where scrollToColumn checks the target against
    // the browser's own column count.
    if (browser)
        browser->recalculateLayout(false);
    if (bankAt >= 0 || loadedAt >= 0) {
        // Positions are the browsed list's: they change only with it.
        if (publishList) {
            publish(rows());
            model->loadedIndex = bankAt >= 0 ? bankAt : loadedAt;
        }
        // Done even when the list is not published. The row carries this folder as its dirId, so
        // navigate then finds the loaded preset at home in the folder shown.
        if (bankAt >= 0)
            model->loadedPreset = rows()[static_cast<std::size_t>(bankAt)];
        const int32_t perColumn = rowsPerColumn(browser);
        if (scrollToLoaded && browser && browser->getHorizontalScrollbar() && perColumn > 0) {
            // From the reset offset column 0 is already in view, which is why 0 is given as the
            // old column: a target there needs no further scrolling.
            browser->resetScrollOffset();
            const int32_t at = loadedAt >= 0 ? loadedAt : bankAt;
            scrollToColumn(at / perColumn, 0, dbGetNumColumns(browser), browser);
        }
    }
    // The bank's preset alone decides. A list that holds just the model's loaded preset returns
    // false, although it may have been published above.
    return bankAt >= 0;
}

// Unlike the folder rebuild, this marks and finds the model's loaded preset, not the bank's, and
// does not scroll to it.
bool CRightDataBrowserDelegate::rebuildFromMetadata(const MetadataSelection& selection, int32_t* foundIndex,
                                                    bool publishList) {
    PresetManagerModel* model = panel->getModel();
    MetadataStorage* storage = panel->getMetadataStorage();
    if (!model || !storage)
        return false;
    std::list<PresetRow> listed;
    std::vector<int32_t> folders;
    // The factory roots are gathered before the user library's, and the folders are queried in
    // that order.
    if (selection.folder.dirId == -1) {
        // Every folder: the user library's, and the factory library's when asked for.
        for (const bool factory : {true, false}) {
            if (factory && !panel->getIncludeFactoryPresets())
                continue;
            std::list<FolderRow> roots;
            const StorageResult result = storage->getChildFolders(roots, factory, -1);
            if (result.isError()) {
                postWorkspaceErrorDialog(result.message, panel->getEventBus(), 0);
                return false;
            }
            for (const FolderRow& root : roots)
                folders.push_back(root.id);
        }
    } else {
        folders.push_back(selection.folder.dirId);
    }
    // The folders share one list, so this relies on each query adding to it. An error in one of
    // them gives up the rebuild and leaves the old rows in place.
    for (const int32_t folder : folders) {
        const StorageResult result = storage->getPresetsByMetadata(listed, folder, selection.value.id, false, true);
        if (result.isError()) {
            postWorkspaceErrorDialog(result.message, panel->getEventBus(), 0);
            return false;
        }
    }
    const std::string filter = model->filterText;
    // Looks for the filter anywhere in the name without regard to case: "bAs" finds "Deep Bass".
    // The conversion works byte by byte and takes unsigned char because std::tolower is undefined
    // for negative values other than EOF.
    auto contains = [&filter](const std::string& name) {
        auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
        std::string a(name.size(), '\0'), b(filter.size(), '\0');
        std::transform(name.begin(), name.end(), a.begin(), lower);
        std::transform(filter.begin(), filter.end(), b.begin(), lower);
        return a.find(b) != std::string::npos;
    };
    const int32_t loadedId = model->loadedPreset.id;
    std::vector<TableItem> built;
    for (const PresetRow& row : listed)
        if (filter.empty() || contains(row.name))
            // Each row names its own folder, as the folder lists do, so a preset loaded
            // from here is recognised again when a host state is restored.
            built.push_back(tableItem(row, loadedId, row.dirId));
    const int32_t loadedAt = positionOf(built, loadedId);
    if (loadedAt >= 0) {
        if (foundIndex)
            *foundIndex = loadedAt;
        compareWithStored(loadedId);
    }
    columnWidths.clear();
    rows() = std::move(built);
    if (vstgui::CDataBrowser* browser = panel->getPresetList())
        browser->recalculateLayout(false);
    if (loadedAt >= 0) {
        if (publishList) {
            publish(rows());
            model->loadedIndex = loadedAt;
        }
        // The stored record is replaced by the listed row, so its name, favourite flag and folder
        // are those the storage has just given.
        model->loadedPreset = rows()[static_cast<std::size_t>(loadedAt)];
    }
    return loadedAt >= 0;
}

void CRightDataBrowserDelegate::scrollToColumn(int32_t newColumn, int32_t oldColumn, int32_t columnCount,
                                               vstgui::CDataBrowser* browser) {
    if (!browser)
        return;
    if (newColumn != oldColumn && columnCount > 0 && browser->getHorizontalScrollbar() && newColumn >= 0 &&
        newColumn < browser->getNumColumns()) {
        const vstgui::CCoord line = browser->getLineWidth();
        int32_t x = 0;
        // Adds up the columns to the left, each with its dividing line: two of 106 with a line of
        // 1 put column 2 at 214. Asking from column 0 upwards also fills columnWidths in the order
        // its cache needs.
        for (int32_t c = 0; c < newColumn; ++c)
            x += static_cast<int32_t>(dbGetCurrentColumnWidth(c, browser) + line);
        const vstgui::CPoint offset = browser->getScrollOffset();
        const auto right = static_cast<int32_t>(x + dbGetCurrentColumnWidth(newColumn, browser) + line);
        // The scroll offset turns list coordinates into those of the visible area: with an offset
        // of -100 a column starting at 214 lies at 114.
        browser->makeRectVisible(vstgui::CRect(x + offset.x, 0, right + offset.x,
                                               browser->getContainerSize().getHeight()));
    }
    // Runs even when no scrolling was needed, so a call with an unchanged column still refreshes
    // the layout.
    browser->recalculateLayout(false);
}

} // namespace orvik
