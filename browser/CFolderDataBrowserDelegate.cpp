/*
 * Shows the folder library as a flat list of rows in depth-first order, so the list can draw and
 * hit-test by index. rebuildTree is the one place that fills the rows; clicks and keys change the
 * selection or an open state, and an open state shows only after the next rebuild. Row indexes and
 * references last until that rebuild, while the selected key and the set of open keys carry the
 * state across it. Selections go out through announce, and bus events come in through process,
 * which drops them unless this tree's tab is shown.
 */
#include "browser/CFolderDataBrowserDelegate.h"

#include "browser/PresetManager.h"
#include "core/Config.h"
#include "core/Constants.h"
#include "core/StringUtils.h"
#include "core/WorkspaceErrorDialog.h"
#include "core/events/DialogEvents.h"
#include "core/events/EditorEvents.h"
#include "core/events/IEventBus.h"
#include "core/events/PresetEvents.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFontDesc.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "presets/Bank.h"
#include "presets/Preset.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"

#include <algorithm>
#include <cmath>
#include <list>

namespace orvik {

namespace {

constexpr vstgui::CColor kOutdatedColor{255, 242, 0, 255};
constexpr int32_t kTreeKeysAnswer = 3;

// The prefix keeps a factory folder and a user folder with the same relative path apart, since
// both kinds share one key set.
std::string keyPrefix(bool factory) { return factory ? factoryPathPrefix : userPathPrefix; }

} // namespace

CFolderDataBrowserDelegate::CFolderDataBrowserDelegate(PresetManager* panel, bool favouritesOnly)
    : TreeListDelegate(panel), panel(panel), favouritesOnly(favouritesOnly) {
    // Both trees subscribe to the same ids, so each hears every such event; the ownsTab test in
    // process decides which one acts.
    if (bus)
        for (int id : {ReloadChunkEvent::kId, HighlightLoadedPresetEvent::kId, OnKeydownEvent::kId})
            bus->subscribe(id, this);
}

std::string CFolderDataBrowserDelegate::keyOf(const FolderItem& item) { return keyPrefix(item.isFactory) + item.path; }

bool CFolderDataBrowserDelegate::ownsTab() const {
    const int32_t tab = panel ? panel->currentLeftTab() : 0;
    return tab == (favouritesOnly ? PresetManager::kFavouriteFoldersTab : PresetManager::kFolderTab);
}

int32_t CFolderDataBrowserDelegate::dbGetNumRows(vstgui::CDataBrowser*) { return static_cast<int32_t>(rows.size()); }


// A row at depth 2 starts its label at stateIconWidth() + 2 * kTreeIndent + 6. Drawing and the
// icon hit test both call this, and rebuildTree repeats the sum for the column width, so a change
// here must be made there too.
vstgui::CCoord CFolderDataBrowserDelegate::textLeft(const FolderItem& row) const {
    return stateIconWidth() + row.depth * kTreeIndent + 6;
}

void CFolderDataBrowserDelegate::drawIcon(vstgui::CDrawContext* context, const vstgui::CRect& rect, bool selected,
                                          bool expanded, bool leaf, int32_t level, bool expandable, bool pending) {
    (void)pending;
    DataBrowserDelegateBase::drawIcon(context, rect, selected, expanded, leaf, level, expandable);
}

void CFolderDataBrowserDelegate::dbDrawCell(vstgui::CDrawContext* context, const vstgui::CRect& size, int32_t row,
                                            int32_t, int32_t flags, vstgui::CDataBrowser*) {
    if (row < 0 || row >= static_cast<int32_t>(rows.size()))
        return;
    const FolderItem& item = rows[static_cast<std::size_t>(row)];
    const bool isSelected = (flags & kRowSelected) != 0;
    context->setDrawMode(vstgui::kAntiAliasing);
    if (isSelected) {
        context->setFillColor(kTreeSelectedFill);
        context->drawRect(vstgui::CRect(size.left, size.top, size.right, size.bottom), vstgui::kDrawFilled);
    }
    // The extra reference keeps the earlier font alive while the context holds this list's font.
    // It is given back at the end, so a return added in between would leak it and leave the wrong
    // font set.
    vstgui::CFontDesc* previous = context->getFont();
    if (previous)
        previous->remember();
    context->setFont(font.get());
    context->setFontColor(kTreeTextColor);
    vstgui::CRect text(size.left + textLeft(item), size.top, size.right, size.bottom);
    context->drawString(item.label, text, vstgui::kLeftText, true);
    drawIcon(context, size, isSelected, item.expanded, item.isBank, item.depth, item.isExpandable, item.pending);
    MetadataStorage* storage = panel ? panel->getMetadataStorage() : nullptr;
    // Only the factory root, at depth 0, carries the mark. dbOnMouseDown tests the same condition
    // before it treats a click as one on the mark.
    if (item.isFactory && item.depth == 0 && storage && storage->isIndexOutdated()) {
        context->setFontColor(kOutdatedColor);
        const vstgui::CCoord left = size.right - font->getSize() - (guiScale * 2 - 2);
        context->drawString(kOutdatedMark, vstgui::CRect(left, size.top, size.right, size.bottom), vstgui::kLeftText,
                            true);
    }
    if (previous) {
        context->setFont(previous);
        previous->forget();
    }
}

// A pending row offers no command, whatever its stored mask says. Otherwise the paste bit is added
// to the row's own bits: with a folder on the clipboard, a user folder's mask of 5 becomes 13. A
// clipboard id of -1 means nothing was copied.
int32_t CFolderDataBrowserDelegate::folderMask(const FolderItem& row) const {
    if (row.pending)
        return 0;
    int32_t mask = row.commandMask;
    // A copied folder can be pasted into any user folder.
    if (panel && panel->getFolderClipboard().id != -1 && !row.isFactory)
        mask |= 8;
    return mask;
}

// folderId is -1 when no row is selected. The source value lets the receiver tell the favourites
// tree (3) from the full tree (0).
void CFolderDataBrowserDelegate::announce(int32_t folderId, bool scroll) {
    if (!panel)
        return;
    LeftRowSelectedEvent event(folderId, source(), nullptr, nullptr, scroll);
    panel->postEvent(&event);
}

// A position out of range leaves the old selection in place. The key is stored along with the
// index because the index is lost at the next rebuild. Nothing is announced here: callers do that
// afterwards.
void CFolderDataBrowserDelegate::selectRow(int32_t position, vstgui::CDataBrowser* browser, bool makeVisible) {
    if (position < 0 || position >= static_cast<int32_t>(rows.size()))
        return;
    const FolderItem& row = rows[static_cast<std::size_t>(position)];
    selectedKey = keyOf(row);
    selected = position;
    if (PresetManagerModel* model = panel ? panel->getModel() : nullptr)
        model->selectedFolder = row;
    if (panel)
        panel->setFolderButtonMask(folderMask(row), true, false);
    if (browser) {
        browser->setSelectedRow(position, makeVisible);
        browser->recalculateLayout(true);
    }
}

// Flips the state only; the caller must pass a valid position and call rebuildTree to add or
// remove the child rows. Bank files do not open.
void CFolderDataBrowserDelegate::toggleExpansion(int32_t position) {
    FolderItem& row = rows[static_cast<std::size_t>(position)];
    if (row.isBank)
        return;
    row.expanded = !row.expanded;
    // Closing must erase the key, or rebuildTree would find it in the set and open the folder
    // again. Opening needs no insert, because rebuildTree collects the keys of open rows itself.
    if (!row.expanded)
        expandedKeys.erase(keyOf(row));
    if (row.isFactory && row.depth == 0 && panel) {
        // The factory root's state is every instance's: it is kept in the settings.
        if (Config* config = panel->getConfig()) {
            // rebuildTree lets this setting override the key set, so a root closed here would
            // reopen at once if the setting stayed 1.
            config->expandFactory = row.expanded ? 1 : 0;
            config->save();
        }
    }
}

vstgui::CMouseEventResult CFolderDataBrowserDelegate::dbOnMouseDown(const vstgui::CPoint& where,
                                                                    const vstgui::CButtonState& buttons, int32_t row,
                                                                    int32_t, vstgui::CDataBrowser* browser) {
    if (row < 0 || row >= static_cast<int32_t>(rows.size()))
        return vstgui::kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    const FolderItem& item = rows[static_cast<std::size_t>(row)];
    // The menu opens the folder itself; a bank file has no folder of its own to open.
    if (buttons.onlyButton(vstgui::kRButton) && !item.isBank && panel) {
        if (Config* config = panel->getConfig())
            panel->openFolderMenu(item.absolutePath(*config, true), browser, where);
        return vstgui::kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    if (!buttons.onlyButton(vstgui::kLButton))
        return vstgui::kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    MetadataStorage* storage = panel ? panel->getMetadataStorage() : nullptr;
    if (item.isFactory && item.depth == 0 && storage && storage->isIndexOutdated()) {
        // The clickable strip is slightly wider than the drawn mark. With a column width of 200, a
        // font size of 12 and a guiScale of 1, right is 202 and left is 186, while the mark is
        // drawn from 188.
        const int32_t right =
            static_cast<int32_t>(dbGetCurrentColumnWidth(0, browser)) - guiScale * 2 + 4;
        const int32_t left = static_cast<int32_t>(right - font->getSize() - 4);
        if (where.x >= left && where.x <= right) {
            ShowMessageOkDialogEvent explain(kOutdatedText, 0, "", nullptr);
            if (panel)
                panel->postEvent(&explain);
            return vstgui::kMouseDownEventHandledButDontNeedMovedOrUpEvents;
        }
    }
    // Everything left of the label counts as the icon, the indent included. A double click on the
    // label toggles the folder as well.
    const bool onIcon = where.x < textLeft(item);
    if ((onIcon || buttons.isDoubleClick()) && !item.isBank) {
        toggleExpansion(row);
        // The rebuild replaces rows, so item must not be used after this call. The index still
        // fits, because children are inserted below their folder: opening row 3 with four children
        // puts them at 4 to 7.
        rebuildTree(browser, false, true, true);
    }
    // The library may have shrunk since the rows were last read, so the index is checked again
    // before it is used.
    if (row >= static_cast<int32_t>(rows.size()))
        return vstgui::kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    selectRow(row, browser, false);
    announce(rows[static_cast<std::size_t>(row)].id, true);
    return vstgui::kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

int32_t CFolderDataBrowserDelegate::keyAnswer() const { return kTreeKeysAnswer; }

void CFolderDataBrowserDelegate::onKey(int32_t virtualKey) {
    vstgui::CDataBrowser* browser = panel ? panel->getLeftBrowser() : nullptr;
    const auto count = static_cast<int32_t>(rows.size());
    if (virtualKey == vstgui::VKEY_UP || virtualKey == vstgui::VKEY_DOWN) {
        // At either end of the list, or with nothing to step to, the selection stays and nothing
        // is announced, which spares the preset list a reload.
        const int32_t target = steppedRow(selected, count, virtualKey);
        if (target == selected || target < 0 || target >= count)
            return;
        selectRow(target, browser, true);
        announce(rows[static_cast<std::size_t>(target)].id, true);
        return;
    }
    if (virtualKey != vstgui::VKEY_RETURN || selected < 0 || selected >= count)
        return;
    toggleExpansion(selected);
    rebuildTree(browser, false, true, true);
    // rebuildTree has looked the selection up again by key, so selected may now be -1; the mask is
    // then 0.
    if (panel)
        panel->setFolderButtonMask(selected >= 0 ? folderMask(rows[static_cast<std::size_t>(selected)]) : 0, true,
                                   false);
    if (browser)
        browser->recalculateLayout(true);
}

// Appends each child and then its open subtree, so a folder's descendants follow it directly: with
// A open, the order is A, A1, B. A false result means a read failed and out holds only part of the
// tree, which the caller must discard.
bool CFolderDataBrowserDelegate::appendChildren(std::vector<FolderItem>& out, const std::set<std::string>& expanded,
                                                int32_t parentId, bool factory) {
    MetadataStorage* storage = panel ? panel->getMetadataStorage() : nullptr;
    if (!storage)
        return false;
    std::list<FolderRow> children;
    const StorageResult result = storage->getChildFolders(children, factory, parentId);
    if (result.isError()) {
        // The dialog is posted at the level that failed; the levels above just pass false on, so
        // one failure gives one message.
        postWorkspaceErrorDialog(result.message, panel->getEventBus(), 0);
        return false;
    }
    for (const FolderRow& child : children) {
        // Skipping a folder also skips everything below it, as the recursion is reached only for
        // rows that were added.
        if (favouritesOnly && child.favPresetCount <= 0)
            continue;
        FolderItem item = FolderItem::fromRow(child, favouritesOnly);
        item.expanded = expanded.count(keyOf(item)) != 0;
        out.push_back(item);
        if (item.expanded && !appendChildren(out, expanded, item.id, factory))
            return false;
    }
    return true;
}

// Builds the new rows aside and swaps them in only once both libraries were read. After a read
// error the shown rows and the selection stay as they were, and nothing is announced.
void CFolderDataBrowserDelegate::rebuildTree(vstgui::CDataBrowser* browser, bool expandRoots, bool announceIt,
                                             bool scroll) {
    MetadataStorage* storage = panel ? panel->getMetadataStorage() : nullptr;
    if (!storage)
        return;
    // Keys of open folders inside a closed one stay in the set. Closing A while A/B is open erases
    // only A's key, so opening A again shows B open.
    for (const FolderItem& row : rows)
        if (row.expanded)
            expandedKeys.insert(keyOf(row));

    std::vector<FolderItem> built;
    for (const bool factory : {true, false}) {
        std::list<FolderRow> roots;
        // A parent id of -1 asks for the library's root; only the first row returned is used, and
        // a library without one is left out.
        const StorageResult result = storage->getChildFolders(roots, factory, -1);
        if (result.isError()) {
            postWorkspaceErrorDialog(result.message, panel->getEventBus(), 0);
            return;
        }
        if (roots.empty())
            continue;
        FolderItem root = FolderItem::fromRow(roots.front(), favouritesOnly);
        root.label = std::string(factory ? kFactoryRootLabel : kUserRootLabel) + root.countText(favouritesOnly);
        const std::string key = keyOf(root);
        root.expanded = expandRoots || expandedKeys.count(key) != 0;
        if (factory) {
            // For the factory root the setting wins over both expandRoots and the key set: 1 opens
            // it, 0 closes it. Another value, or no config, leaves the state worked out above.
            const int32_t remembered = panel->getConfig() ? panel->getConfig()->expandFactory : -1;
            if (remembered == 1) {
                root.expanded = true;
            } else if (remembered == 0) {
                root.expanded = false;
                expandedKeys.erase(key);
            }
        }
        built.push_back(root);
        if (root.expanded && !appendChildren(built, expandedKeys, root.id, factory))
            return;
    }

    // If no row has the key, selected stays -1 but selectedKey is kept, so the selection comes
    // back once the folder is visible again. The model's selected folder is not changed in that
    // case.
    selected = -1;
    for (std::size_t i = 0; i < built.size(); ++i)
        if (keyOf(built[i]) == selectedKey) {
            selected = static_cast<int32_t>(i);
            if (PresetManagerModel* model = panel->getModel())
                model->selectedFolder = built[i];
            break;
        }
    rows = std::move(built);

    // The width is that of the widest label plus its left offset. It stays -1 when there are no
    // rows or the font cannot measure text.
    columnWidth = -1;
    if (font->hasPlatformFont())
        for (const FolderItem& row : rows)
            columnWidth = std::max(columnWidth, static_cast<int32_t>(font->getStringWidth(row.label) +
                                                                      row.depth * kTreeIndent + stateIconWidth() + 6));
    // Must come before the button mask is computed, because folderMask reads each row's pending
    // state.
    refreshPending(false);
    if (browser) {
        browser->recalculateLayout(false);
        browser->setSelectedRow(selected, scroll);
    }
    // The folder commands follow the selection, which an edit of the library may move.
    if (panel && panel->getFolderDelegate() == this)
        panel->setFolderButtonMask(selected >= 0 ? folderMask(rows[static_cast<std::size_t>(selected)]) : 0, true,
                                   false);
    // Comes last, so whoever handles the event finds the rows, the selection and the buttons
    // already updated.
    if (announceIt)
        announce(selected >= 0 ? rows[static_cast<std::size_t>(selected)].id : -1, scroll);
}

void CFolderDataBrowserDelegate::refreshPending(bool flag) {
    (void)flag;
    PresetManagerModel* model = panel ? panel->getModel() : nullptr;
    if (!model)
        return;
    for (FolderItem& row : rows)
        row.setPending(model->isFolderPending(keyOf(row)));
}

int CFolderDataBrowserDelegate::process(IEvent* event) {
    // The tab test comes before processKey, so a hidden tree takes no keys. A key that processKey
    // handled needs nothing more here.
    if (!event || !ownsTab() || processKey(event))
        return 0;
    switch (event->getType()) {
    case HighlightLoadedPresetEvent::kId:
        locateLoadedPreset(static_cast<HighlightLoadedPresetEvent*>(event)->flag(), false);
        break;
    case ReloadChunkEvent::kId:
        locateLoadedPreset(true, true);
        break;
    default:
        break;
    }
    return 0;
}

} // namespace orvik
