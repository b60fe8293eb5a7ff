/*
 * Shows the values of one metadata kind, and the folders below them, as a tree flattened into a
 * vector of rows in display order. Clicks and keys change a row's state, and rebuild then queries
 * the storage and makes the whole vector anew. Positions do not survive that, so the open rows and
 * the selection are also held as text keys, from which rebuild restores them. A new selection goes
 * first through take, which copies the row into the model, and then through announce, which sends
 * that copy to the preset list.
 */
#include "browser/CMetaDataBrowserDelegate.h"

#include "browser/PresetManager.h"
#include "core/Constants.h"
#include "core/WorkspaceErrorDialog.h"
#include "core/events/EditorEvents.h"
#include "core/events/IEventBus.h"
#include "core/events/PresetEvents.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFontDesc.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"

#include <algorithm>
#include <list>

namespace orvik {

namespace {

constexpr int32_t kTagsKeysAnswer = 4;
constexpr int32_t kBankFolderType = 1;

// Bytes outside A to Z pass unchanged, so multi-byte UTF-8 characters stay whole.
char foldAsciiLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Depth 0 is a value row; its folders start at depth 1.
bool isMetadataFolderRow(const MetadataSelection& row) { return row.depth > 0; }

} // namespace

CMetaDataBrowserDelegate::CMetaDataBrowserDelegate(PresetManager* panel, int32_t kind)
    : TreeListDelegate(panel), panel(panel), kind(kind) {
    if (bus)
        bus->subscribe(OnKeydownEvent::kId, this);
}

// Neither ids nor the exact depth enter the key, only whether the depth is above 0. Value "Bass"
// gives "Bass:", and its user folder "Synth/Low" gives "Bass:" followed by userPathPrefix and
// "Synth/Low".
std::string CMetaDataBrowserDelegate::keyOf(const MetadataSelection& row) {
    std::string key = row.value.value + ":";
    if (isMetadataFolderRow(row))
        key += (row.folder.isFactory ? factoryPathPrefix : userPathPrefix) + row.folder.path;
    return key;
}

bool CMetaDataBrowserDelegate::lessByText(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Where char is signed, bytes from 0x80 up would be negative and sort before the ASCII
        // letters without the casts. "Bass" and "bass" compare as equal, and "Bass" comes before
        // "bassoon" because it is the shorter prefix.
        return static_cast<unsigned char>(foldAsciiLetter(x)) < static_cast<unsigned char>(foldAsciiLetter(y));
    });
}

int32_t CMetaDataBrowserDelegate::tab() const {
    return kind == kAuthors ? PresetManager::kAuthorsTab : PresetManager::kTagsTab;
}

bool CMetaDataBrowserDelegate::ownsTab() const { return panel && panel->currentLeftTab() == tab(); }

// Dereferences the panel and its model, so callers test both first.
MetadataSelection& CMetaDataBrowserDelegate::modelSelection() {
    // The model keeps the authors' selection first and the tags' second.
    return panel->getModel()->metadataSelections[kind == kAuthors ? 0 : 1];
}

int32_t CMetaDataBrowserDelegate::dbGetNumRows(vstgui::CDataBrowser*) { return static_cast<int32_t>(rows.size()); }


// Used for drawing and for telling a click on the icon from one on the label, so both agree. With
// an icon width of 20 and an indent of 10, a row at depth 2 would start at 20 + 2 * 10 = 40.
vstgui::CCoord CMetaDataBrowserDelegate::textStart(const MetadataSelection& row) const {
    return stateIconWidth() + row.depth * kTreeIndent;
}

void CMetaDataBrowserDelegate::dbDrawCell(vstgui::CDrawContext* context, const vstgui::CRect& size, int32_t row,
                                          int32_t, int32_t flags, vstgui::CDataBrowser* browser) {
    if (!context || row < 0 || row >= static_cast<int32_t>(rows.size()))
        return;
    const MetadataSelection& item = rows[static_cast<std::size_t>(row)];
    const bool isSelected = (flags & kRowSelected) != 0;
    const vstgui::CCoord width = dbGetCurrentColumnWidth(0, browser);
    context->setDrawMode(vstgui::kAntiAliasing);
    if (isSelected) {
        context->setFillColor(kTreeSelectedFill);
        context->drawRect(vstgui::CRect(size.left, size.top, size.left + width, size.bottom), vstgui::kDrawFilled);
    }
    vstgui::CFontDesc* previous = context->getFont();
    // The context may drop its reference when another font is set; this extra one keeps the old
    // font alive until it is put back and forget releases it.
    if (previous)
        previous->remember();
    context->setFont(font.get());
    context->setFontColor(kTreeTextColor);
    const std::string& label = isMetadataFolderRow(item) ? item.folder.label : item.value.label;
    const vstgui::CRect text(size.left + textStart(item) + 6, size.top - 1, size.left + width, size.bottom - 1);
    context->drawString(label, text, vstgui::kLeftText, true);
    if (previous) {
        context->setFont(previous);
        previous->forget();
    }
    // Value rows count as expandable without asking the storage. A bank is drawn closed whatever
    // its expanded flag says.
    const bool expandable = isMetadataFolderRow(item) ? item.folder.isExpandable : true;
    drawIcon(context, size, isSelected, item.bank ? false : item.expanded, item.bank, item.depth, expandable);
}

// The position must be a valid row. The key is stored along with it because the next rebuild looks
// the selection up by key and assigns the position anew.
void CMetaDataBrowserDelegate::take(int32_t position) {
    const MetadataSelection& row = rows[static_cast<std::size_t>(position)];
    selected = position;
    selectedKey = keyOf(row);
    if (panel && panel->getModel())
        modelSelection() = row;
}

// Reads the model and not the rows, so take has to run first.
void CMetaDataBrowserDelegate::announce() {
    if (!panel || !panel->getModel())
        return;
    // The model's copy outlives the post; the preset list copies what it keeps.
    const MetadataSelection& selection = modelSelection();
    LeftRowSelectedEvent event(-1, tab(), &selection.folder, &selection.value, true);
    panel->postEvent(&event);
}

void CMetaDataBrowserDelegate::toggle(int32_t position) {
    MetadataSelection& row = rows[static_cast<std::size_t>(position)];
    row.expanded = !row.expanded;
    // rebuild only ever adds keys, so a closed row would open again if its key stayed. Opening
    // needs no insert here, as rebuild collects the keys of expanded rows. Keys of open folders
    // below a closed row are kept, so they are open again when the row is.
    if (!row.expanded)
        expandedKeys.erase(keyOf(row));
}

vstgui::CMouseEventResult CMetaDataBrowserDelegate::dbOnMouseDown(const vstgui::CPoint& where,
                                                                  const vstgui::CButtonState& buttons, int32_t row,
                                                                  int32_t, vstgui::CDataBrowser* browser) {
    if (row < 0 || row >= static_cast<int32_t>(rows.size()) || !buttons.onlyButton(vstgui::kLButton))
        return vstgui::kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // Has to come before the rebuild below, which finds the selected row through the key stored
    // here.
    take(row);
    if (browser)
        browser->setSelectedRow(row, false);
    // Read before toggle and rebuild, since rebuild replaces the rows.
    const vstgui::CCoord start = textStart(rows[static_cast<std::size_t>(row)]);
    // The icon opens and closes a row; on the label it takes a double click.
    if (where.x < start || buttons.isDoubleClick()) {
        toggle(row);
        rebuild(browser);
    }
    if (browser)
        browser->recalculateLayout(true);
    announce();
    return vstgui::kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

int32_t CMetaDataBrowserDelegate::keyAnswer() const { return kind + kTagsKeysAnswer; }

void CMetaDataBrowserDelegate::onKey(int32_t virtualKey) {
    vstgui::CDataBrowser* browser = panel->getLeftBrowser();
    const auto count = static_cast<int32_t>(rows.size());
    if (virtualKey == vstgui::VKEY_RETURN) {
        // selected is -1 when nothing was chosen or when the chosen row was gone at the last
        // rebuild.
        if (selected < 0 || selected >= count)
            return;
        // Opening or closing does not change which row is selected, so this branch calls neither
        // take nor announce.
        toggle(selected);
        rebuild(browser);
        if (browser)
            browser->recalculateLayout(true);
        return;
    }
    const int32_t target = steppedRow(selected, count, virtualKey);
    // An unchanged row is not announced again, which spares the preset list a needless update.
    if (target == selected || target < 0 || target >= count)
        return;
    take(target);
    if (browser) {
        // A key can step to a row outside the visible part, so the list scrolls to it; a clicked
        // row is in view already and is passed with false.
        browser->setSelectedRow(target, true);
        browser->recalculateLayout(true);
    }
    announce();
}

int CMetaDataBrowserDelegate::process(IEvent* event) {
    // The tags and the authors list both subscribe to keys; without the tab test one key press
    // would move the selection in both.
    if (event && event->getType() == OnKeydownEvent::kId && ownsTab())
        processKey(event);
    return 0;
}

// Each folder is appended before its own subfolders, so the output is already in display order:
// value, folder, subfolder, next folder. A failure at any depth returns false through all levels,
// and the caller must then discard the partly filled list.
bool CMetaDataBrowserDelegate::appendFolders(std::vector<MetadataSelection>& out, const MetadataSelection& valueRow,
                                             int32_t parentId, int32_t depth) {
    MetadataStorage* storage = panel->getMetadataStorage();
    std::list<MetadataFolderItem> folders;
    const StorageResult result = storage->getMetadataFolders(folders, valueRow.value.id, parentId, false);
    if (result.isError()) {
        postWorkspaceErrorDialog(result.message, panel->getEventBus(), 0);
        return false;
    }
    for (const MetadataFolderItem& folder : folders) {
        MetadataSelection row;
        row.value = valueRow.value;
        row.folder = folder;
        row.depth = depth;
        row.bank = folder.type == kBankFolderType;
        // keyOf reads the value, the folder and the depth, so these have to be filled in before
        // this line.
        row.expanded = expandedKeys.count(keyOf(row)) != 0;
        out.push_back(row);
        if (row.expanded && !appendFolders(out, valueRow, folder.dirId, depth + 1))
            return false;
    }
    return true;
}

void CMetaDataBrowserDelegate::rebuild(vstgui::CDataBrowser* browser) {
    MetadataStorage* storage = panel ? panel->getMetadataStorage() : nullptr;
    if (!storage)
        return;
    // Keys are collected before the query and are removed only in toggle. A value or folder that
    // is missing from one rebuild therefore opens again if it returns in a later one.
    for (const MetadataSelection& row : rows)
        if (row.expanded)
            expandedKeys.insert(keyOf(row));
    std::vector<MetadataValueItem> values;
    const StorageResult result = storage->getMetadataValues(kind, values);
    if (result.isError()) {
        postWorkspaceErrorDialog(result.message, panel->getEventBus(), 0);
        return;
    }
    // Values that differ only in the case of ASCII letters compare as equal, and the stable sort
    // leaves them in the order the storage gave.
    std::stable_sort(values.begin(), values.end(), [](const MetadataValueItem& a, const MetadataValueItem& b) {
        return lessByText(a.value, b.value);
    });
    std::vector<MetadataSelection> built;
    for (const MetadataValueItem& value : values) {
        MetadataSelection row;
        row.value = value;
        row.expanded = expandedKeys.count(keyOf(row)) != 0;
        built.push_back(row);
        // The local row is passed and not its copy in built, because built grows during the
        // recursion and may move its elements. On failure the function leaves before rows and
        // selected are touched; appendFolders has already shown the error.
        if (row.expanded && !appendFolders(built, row, -1, 1))
            return;
    }
    // If the key is not found the position stays -1 but the key is kept, so a later rebuild can
    // select the row again. An empty key means nothing was selected yet and skips the search.
    selected = -1;
    for (std::size_t i = 0; i < built.size() && !selectedKey.empty(); ++i)
        if (keyOf(built[i]) == selectedKey) {
            selected = static_cast<int32_t>(i);
            break;
        }
    rows = std::move(built);

    columnWidth = -1;
    // The widest row decides the column: label, indent and icon as in textStart, plus the 6 pixels
    // by which dbDrawCell insets the text.
    if (font->hasPlatformFont()) {
        for (const MetadataSelection& row : rows) {
            const std::string& label = isMetadataFolderRow(row) ? row.folder.label : row.value.label;
            columnWidth = std::max(columnWidth, static_cast<int32_t>(font->getStringWidth(label) +
                                                                      row.depth * kTreeIndent + stateIconWidth() + 6));
        }
    } // else the list's width serves (dbGetCurrentColumnWidth)
    if (browser) {
        browser->recalculateLayout(false);
        browser->setSelectedRow(selected, false);
    }
}

// Changes only the stored keys; the rows on screen follow at the next rebuild. An id of -1 with an
// empty value stands for no selection and leaves everything as it was.
void CMetaDataBrowserDelegate::revealSelection(const MetadataSelection& selection) {
    if (selection.value.id == -1 && selection.value.value.empty())
        return;
    MetadataSelection target = selection;
    // Depth 0 makes keyOf return the value's own key, whatever folder the selection names.
    target.depth = 0;
    expandedKeys.insert(keyOf(target));
    if (selection.folder.dirId == -1) {
        selectedKey = keyOf(target);
        return;
    }
    std::string path = selection.folder.path;
    bool factory = selection.folder.isFactory;
    if (path.empty() && panel && panel->getMetadataStorage()) {
        // A host state names the folder by id alone.
        FolderRow folder;
        if (panel->getMetadataStorage()->getFolder(selection.folder.dirId, folder).isError() ||
            folder.id != selection.folder.dirId) {
            // The folder cannot be found any more, so the value row is selected instead; target
            // still has depth 0 here.
            selectedKey = keyOf(target);
            return;
        }
        path = folder.path;
        factory = folder.isFactory;
    }
    target.folder.isFactory = factory;
    // Every folder above the selected one opens; the selected one keeps its own state.
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        // For "Synth/Bass/Deep" the slashes at 5 and 10 open "Synth" and "Synth/Bass"; the full
        // path then becomes the selected key.
        target.folder.path = path.substr(0, slash);
        // Any depth above 0 gives the same key, so 1 serves for folders at every level.
        target.depth = 1;
        expandedKeys.insert(keyOf(target));
    }
    target.folder.path = path;
    target.depth = 1;
    selectedKey = keyOf(target);
}

void CMetaDataBrowserDelegate::selectSelection(vstgui::CDataBrowser* browser, const MetadataSelection& selection) {
    revealSelection(selection);
    rebuild(browser);
    // Stores the freshly read row in the model, with its current ids in place of those passed in.
    // It is skipped when rebuild did not find the row, and the preset list is not told; that is
    // left to the caller.
    if (selected >= 0 && panel && panel->getModel())
        take(selected);
}

} // namespace orvik
