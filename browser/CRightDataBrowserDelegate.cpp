/*
 * Draws the preset list as a grid filled column by column and answers the clicks, arrow keys and
 * bus events that concern it. A cell stands for the list position column times rows per column
 * plus row, and layout, drawing and mouse handling all take that height from rowsPerColumn. A
 * plain click goes through checkSaveModified and then loadItem; the loaded event is handled in
 * process, which moves the marks to the loaded row. Left-pane selections and filter changes
 * rebuild the rows instead, and their handlers test the model first because rebuildForSource does
 * not.
 */
#include "browser/CRightDataBrowserDelegate.h"

#include "browser/PresetManager.h"
#include "core/events/DialogEvents.h"
#include "core/events/EditorEvents.h"
#include "core/events/IEventBus.h"
#include "core/events/PresetEvents.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFontDesc.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "presets/Preset.h"
#include "resources/SkinAtlas.h"
#include "workspace/PresetManagerModel.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace orvik {

namespace {

constexpr int32_t kButtonSheetId = 905;
constexpr vstgui::CColor kLineColor{45, 53, 68, 255};
constexpr vstgui::CColor kOlderTextSelected{0, 114, 150, 255};
constexpr vstgui::CColor kOlderText{55, 191, 255, 255};
constexpr vstgui::CColor kTextSelected{28, 32, 38, 255};
constexpr vstgui::CColor kText{206, 221, 233, 255};
constexpr vstgui::CColor kPresetSelectedFill{206, 221, 233, 255};
constexpr vstgui::CColor kLocatedFill{22, 76, 102, 255};
constexpr vstgui::CColor kLoadedMarker{64, 200, 255, 255};
constexpr vstgui::CColor kModifiedMarker{255, 159, 0, 255};

// The favourite star of the button sheet, scaled into a square in the row's left margin:
// the sheet keeps it at the favourite button's size.
void drawFavouriteStar(vstgui::CDrawContext* context, vstgui::CBitmap* sheet, const vstgui::CRect& cell,
                       vstgui::CCoord textLeft, float zoom) {
    // Without a sheet or a surface the row is drawn without its star.
    cairo_surface_t* surface = sheet ? sheet->getSurface() : nullptr;
    if (!surface)
        return;
    const auto& star = resources::atlas::kFavouriteStar;
    // The star gets the margin left of the text, less one pixel. At zoom 1 dbDrawCell starts the
    // text 8 pixels in, so the side is 7; the floor of 1 keeps the scale above zero when the
    // margin is too narrow.
    const double side = std::max(1.0, textLeft - cell.left - 1.0);
    const double sourceWidth = star.width * zoom;
    const double sourceHeight = star.height * zoom;
    // Dividing by the longer side keeps the proportions: a source of 28 by 14 in a side of 7 is
    // scaled by 0.25 to 7 by 3.5, and top then centres it in the cell's height.
    const double scale = side / std::max(sourceWidth, sourceHeight);
    const double left = cell.left + 0.5;
    const double top = cell.top + (cell.getHeight() - sourceHeight * scale) / 2.0;
    cairo_t* cr = context->getCairo();
    cairo_save(cr);
    // The clip is set in cell coordinates, before the translate and scale. cairo_paint fills the
    // whole clip, so without it the rest of the sheet would be painted over the row.
    cairo_rectangle(cr, left, top, sourceWidth * scale, sourceHeight * scale);
    cairo_clip(cr);
    cairo_translate(cr, left, top);
    cairo_scale(cr, scale, scale);
    // The scale is already in force, so this offset counts in the sheet's own pixels and brings
    // the star's corner to the origin. The filter belongs to the source pattern made here and has
    // to be set after it.
    cairo_set_source_surface(cr, surface, -star.x * zoom, -star.y * zoom);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

} // namespace

CRightDataBrowserDelegate::CRightDataBrowserDelegate(PresetManager* panel)
    : DataBrowserDelegateBase(panel), panel(panel) {
    if (panel) {
        favouriteIcon = panel->getBitmap(kButtonSheetId);
        if (bus)
            for (int id : {LeftRowSelectedEvent::kId, OnPresetLoadedEvent::kId, UpdatePresetFilterEvent::kId,
                           MessageDialogCloseResultEvent::kId, OnInitPresetEvent::kId, CheckSaveModifiedPresetEvent::kId,
                           OnKeydownEvent::kId})
                bus->subscribe(id, this);
    }
}

// The reference is to the panel's own vector. A rebuild moves a new vector into it, so a TableItem
// reference taken from here must not be kept across a load or a rebuild.
std::vector<TableItem>& CRightDataBrowserDelegate::rows() { return panel->presetRows; }

// The divisor of the whole grid: a change here moves every position. A height of 400 with a pitch
// of 20 gives 20 - 1 - 1 = 18 rows at 100 %, and 19 when guiScale is above 1. A very low list can
// give a negative result, which dbGetNumRows raises to 0.
int32_t CRightDataBrowserDelegate::rowsPerColumn(vstgui::CDataBrowser* browser) {
    if (!browser)
        return 0;
    const auto height = static_cast<int32_t>(browser->getViewSize().getHeight());
    const vstgui::CCoord pitch = dbGetRowHeight(browser);
    // The last rows are kept free for the sideways scroll bar (one more at 100 %).
    const auto fit = static_cast<int32_t>(height / pitch - 1.0 - (guiScale <= 1 ? 1.0 : 0.0));
    return std::min(fit, static_cast<int32_t>(rows().size()));
}

int32_t CRightDataBrowserDelegate::dbGetNumRows(vstgui::CDataBrowser* browser) {
    return std::max(0, rowsPerColumn(browser));
}

int32_t CRightDataBrowserDelegate::dbGetNumColumns(vstgui::CDataBrowser* browser) {
    const int32_t perColumn = rowsPerColumn(browser);
    // An empty list, or one too low for a row, still reports one column, and the division below is
    // kept from a zero divisor.
    if (perColumn < 1)
        return 1;
    const auto count = static_cast<int32_t>(rows().size());
    // Rounds up so that a part-filled last column counts: 50 rows at 18 per column give 67 / 18 =
    // 3 columns, the last holding 14.
    return (count + perColumn - 1) / perColumn;
}

int32_t CRightDataBrowserDelegate::minimumColumnWidth() const { return static_cast<int32_t>(zoom * 96.0f); }

int32_t CRightDataBrowserDelegate::nameWidth(const std::string& name) {
    // The widths of a few libraries' names; past that the memory is not worth it.
    constexpr std::size_t kRemembered = 50000;
    if (const auto known = nameWidths.find(name); known != nameWidths.end())
        return known->second;
    // The map is emptied as a whole rather than trimmed. Names still in use are simply measured
    // again, so this costs time but changes no width.
    if (nameWidths.size() >= kRemembered)
        nameWidths.clear();
    const auto width = static_cast<int32_t>(font->getStringWidth(name) + 9);
    nameWidths.emplace(name, width);
    return width;
}

// Widths are worked out on demand and kept by column index until a rebuild clears them. The cached
// value is returned without looking at the names again, so columnWidths has to be cleared whenever
// the rows change.
vstgui::CCoord CRightDataBrowserDelegate::dbGetCurrentColumnWidth(int32_t index, vstgui::CDataBrowser* browser) {
    const int32_t minimum = minimumColumnWidth();
    if (!font->hasPlatformFont() || rows().empty() || index < 0)
        return minimum;
    if (index < static_cast<int32_t>(columnWidths.size()))
        return columnWidths[static_cast<std::size_t>(index)];
    const int32_t perColumn = rowsPerColumn(browser);
    if (perColumn < 1)
        return minimum;
    const auto count = static_cast<int32_t>(rows().size());
    const int32_t first = index * perColumn;
    const int32_t end = std::min(count, first + perColumn);
    int32_t longest = 0;
    for (int32_t i = first; i < end; ++i)
        longest = std::max(longest, nameWidth(rows()[static_cast<std::size_t>(i)].name));
    // At zoom 1 the minimum is 96, so a column of short names is 106 wide and one whose longest
    // name measures 120 is 130. The last column gets 10 more, as dbDrawCell sets its loaded marker
    // further inside the cell.
    double width = std::max(longest, minimum) + 10;
    if (first + perColumn >= count)
        width += 10;
    // The width is stored only when it is the next one in order, which keeps the vector without
    // gaps. A column asked for out of turn is computed and returned but not kept.
    if (index == static_cast<int32_t>(columnWidths.size()))
        columnWidths.push_back(width);
    return width;
}

bool CRightDataBrowserDelegate::dbGetLineWidthAndColor(vstgui::CCoord& width, vstgui::CColor& color,
                                                       vstgui::CDataBrowser*) {
    width = 1.0;
    color = kLineColor;
    return true;
}

void CRightDataBrowserDelegate::dbDrawCell(vstgui::CDrawContext* context, const vstgui::CRect& size, int32_t row,
                                           int32_t column, int32_t, vstgui::CDataBrowser* browser) {
    const int32_t perColumn = rowsPerColumn(browser);
    const int32_t position = perColumn * column + row;
    // The grid has more cells than rows when the last column is part-filled: with 50 rows at 18
    // per column, row 14 of column 2 is position 50 and stays blank.
    if (position < 0 || position >= static_cast<int32_t>(rows().size()))
        return;
    const TableItem& item = rows()[static_cast<std::size_t>(position)];
    PresetManagerModel* model = panel->getModel();
    context->setDrawMode(vstgui::kAntiAliasing);
    // Types 1 and 2 have their own pair of text colours; in both pairs the selected one is chosen
    // to go with the fill drawn below.
    const bool older = item.type == 1 || item.type == 2;
    const vstgui::CColor textColor =
        older ? (item.selected ? kOlderTextSelected : kOlderText) : (item.selected ? kTextSelected : kText);
    if (item.selected) {
        context->setFillColor(panel->isLocatePending() ? kLocatedFill : kPresetSelectedFill);
        context->drawRect(vstgui::CRect(size.left, size.top, size.left + size.getWidth() - 2, size.bottom - 1),
                          vstgui::kDrawFilled);
    }
    vstgui::CFontDesc* previous = context->getFont();
    // Holds a reference to the context's font while the list font is in use, so that it is still
    // there to be put back; the forget after the restore releases it.
    if (previous)
        previous->remember();
    context->setFont(font.get());
    context->setFontColor(textColor);
    // The space left of the text is also the room for the star, so textLeft is handed on to
    // drawFavouriteStar.
    const vstgui::CCoord textLeft = size.left + zoom * 4 + 4;
    context->drawString(item.name, vstgui::CRect(textLeft, size.top, size.left + size.getWidth() - 7, size.bottom - 1),
                        vstgui::kLeftText, true);
    if (previous) {
        context->setFont(previous);
        previous->forget();
    }
    if (item.loaded) {
        // The marker is 6 pixels wide in both cases. Between columns it reaches one pixel past the
        // cell, over the dividing line; in the last column it stays inside the right edge.
        const bool lastColumn = column == dbGetNumColumns(browser) - 1;
        const vstgui::CRect marker = lastColumn
                                         ? vstgui::CRect(size.right - 8, size.top, size.right - 2, size.bottom - 1)
                                         : vstgui::CRect(size.right - 5, size.top, size.right + 1, size.bottom - 1);
        // The modified state belongs to the model, not to the row, so the colour speaks for the
        // current sound.
        const vstgui::CColor markerColor = model && model->presetModified ? kModifiedMarker : kLoadedMarker;
        context->setFillColor(markerColor);
        context->setFrameColor(markerColor);
        context->drawRect(marker, vstgui::kDrawFilledAndStroked);
    }
    if (item.favourite && favouriteIcon)
        drawFavouriteStar(context, favouriteIcon.get(), size, textLeft, zoom);
}

void CRightDataBrowserDelegate::postSelectionChange(int32_t count) {
    PresetListSelectionChangeEvent event(count);
    panel->postEvent(&event);
}

void CRightDataBrowserDelegate::postLoadFailed() {
    ShowMessageOkDialogEvent event(kLoadFailedText, 0, "", nullptr);
    panel->postEvent(&event);
}

int32_t CRightDataBrowserDelegate::selectedCount() const {
    return static_cast<int32_t>(
        std::count_if(panel->presetRows.begin(), panel->presetRows.end(), [](const TableItem& r) { return r.selected; }));
}

// Rows are appended to out, which is not emptied first. Fields other than the three copied here
// keep the defaults of PresetRow.
void CRightDataBrowserDelegate::collectSelected(std::vector<PresetRow>& out) const {
    for (const TableItem& item : panel->presetRows)
        if (item.selected) {
            PresetRow row;
            row.id = item.id;
            row.type = item.type;
            row.favourite = item.favourite;
            out.push_back(row);
        }
}

// The row has to be an element of rows(), not a copy, or the list ends up with nothing selected.
// The loaded mark is cleared too and is left for the caller to set, as onLoaded does.
void CRightDataBrowserDelegate::selectOnly(TableItem& row) {
    for (TableItem& item : rows())
        item.selected = item.loaded = false;
    row.selected = true;
}

void CRightDataBrowserDelegate::selectAll() {
    if (rows().empty())
        return;
    // Loaded marks are left alone, so the marker stays on its row while the whole list is
    // selected.
    for (TableItem& item : rows())
        item.selected = true;
    postSelectionChange(static_cast<int32_t>(rows().size()));
}

vstgui::CMouseEventResult CRightDataBrowserDelegate::dbOnMouseDown(const vstgui::CPoint& where,
                                                                   const vstgui::CButtonState& buttons, int32_t row,
                                                                   int32_t column, vstgui::CDataBrowser* browser) {
    const int32_t position = row + column * rowsPerColumn(browser);
    PresetManagerModel* model = panel->getModel();
    if (position < 0 || position >= static_cast<int32_t>(rows().size()) || !model)
        return vstgui::kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // The menu opens for the row under the pointer and leaves the selection as it is.
    if (buttons.onlyButton(vstgui::kRButton)) {
        const TableItem& item = rows()[static_cast<std::size_t>(position)];
        panel->openPresetFolderMenu(item.id, item.type, browser, where);
        return vstgui::kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    if (buttons.getButtonState() != vstgui::kLButton)
        return vstgui::kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    const bool control = (buttons & vstgui::kControl) != 0;
    const bool shift = (buttons & vstgui::kShift) != 0;
    if (!control && !shift) {
        // A plain click ends the Shift range; the next Shift click picks a new anchor.
        shiftAnchor = -1;
        model->fromHistory = false;
        // A copy, because loadItem may publish another list and its event handlers may change the
        // rows before the call returns.
        const TableItem target = rows()[static_cast<std::size_t>(position)];
        const Cell cell{row, column};
        // When checkSaveModified returns true the load waits for the answer, so neither loadItem
        // nor the failure message runs. The pair {0, -1} says that no history or search row is
        // behind the request; process passes 1 or 2 with a row number for those.
        if (!checkSaveModified(model->loadedPreset, target, position, cell, {0, -1}, false) &&
            !loadItem(target, position, cell, true, false))
            postLoadFailed();
    } else if (control && !model->presetModified) {
        // Control and Shift clicks change no selection while the current preset is modified.
        // Control is tested first, so with both keys held the row is toggled.
        TableItem& item = rows()[static_cast<std::size_t>(position)];
        item.selected = !item.selected;
        postSelectionChange(selectedCount());
    } else if (shift && !model->presetModified) {
        const auto count = static_cast<int32_t>(rows().size());
        if (shiftAnchor >= 0) {
            for (int32_t i = 0; i < count; ++i)
                if (i != shiftAnchor)
                    rows()[static_cast<std::size_t>(i)].selected = false;
        } else {
            shiftAnchor = lastLoadedIndex >= 0 && lastLoadedIndex < count ? lastLoadedIndex : position;
        }
        for (int32_t i = std::min(shiftAnchor, position); i <= std::max(shiftAnchor, position); ++i)
            rows()[static_cast<std::size_t>(i)].selected = true;
        postSelectionChange(selectedCount());
    }
    if (browser)
        browser->recalculateLayout(true);
    return vstgui::kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool CRightDataBrowserDelegate::takesKey(int32_t virtualKey) const {
    return virtualKey == vstgui::VKEY_LEFT || virtualKey == vstgui::VKEY_UP || virtualKey == vstgui::VKEY_RIGHT ||
           virtualKey == vstgui::VKEY_DOWN;
}

void CRightDataBrowserDelegate::onKey(int32_t virtualKey) { navigate(virtualKey, panel->getPresetList(), true, false); }

// The model must exist. For the two folder sources the folder is read from the model's
// selectedFolder, so it has to be set before the call; selection matters to the metadata sources
// alone.
bool CRightDataBrowserDelegate::rebuildForSource(int32_t source, const MetadataSelection& selection, bool scroll) {
    PresetManagerModel* model = panel->getModel();
    // While the history list is browsed its list stays the browsed one.
    const bool publishList = !model->fromHistory;
    switch (source) {
    case PresetManager::kFolderTab:
        return rebuildFromFolder(nullptr, publishList, false, false, scroll);
    case PresetManager::kFavouriteFoldersTab:
        // Favourites take in the subfolders and scroll to the loaded row whatever the caller asked
        // for.
        return rebuildFromFolder(nullptr, publishList, true, true, true);
    default:
        // A tag or author list has no folder of its own. With -1 here, loadAt sees a difference
        // from a loaded preset that names a real folder and asks for it to be located first.
        model->selectedFolder.id = -1;
        return rebuildFromMetadata(selection, nullptr, publishList);
    }
}

void CRightDataBrowserDelegate::onLeftRowSelected(const LeftRowSelectedEvent& event) {
    if (!panel->getModel())
        return;
    MetadataSelection selection;
    if (event.valuePart())
        selection.value = *event.valuePart();
    if (event.folderPart())
        selection.folder = *event.folderPart();
    const bool found = rebuildForSource(event.source(), selection, event.scroll());
    // The button takes the mouse only for a real folder on the folder tab; the other sources and a
    // folder id of -1 switch it off.
    const bool generationAllowed = event.source() == PresetManager::kFolderTab && event.folderId() != -1;
    if (vstgui::COnOffButton* generation = panel->getOnOffButton(PresetManager::kGenerationButton)) {
        generation->setMouseEnabled(generationAllowed);
        generation->invalid();
    }
    postSelectionChange(found ? 1 : 0);
}

// A position outside the list, including the -1 that process passes when the preset is not shown,
// leaves the marks and the remembered cell untouched.
void CRightDataBrowserDelegate::onLoaded(int32_t position) {
    const auto count = static_cast<int32_t>(rows().size());
    if (position < 0 || position >= count)
        return;
    selectOnly(rows()[static_cast<std::size_t>(position)]);
    rows()[static_cast<std::size_t>(position)].loaded = true;
    lastLoadedIndex = position;
    vstgui::CDataBrowser* browser = panel->getPresetList();
    const int32_t perColumn = rowsPerColumn(browser);
    // Position 40 at 18 rows per column becomes row 4 of column 2. Without a usable height the
    // cell is reset to -1, -1.
    lastLoadedCell = perColumn < 1 ? Cell{} : Cell{position % perColumn, position / perColumn};
    if (browser)
        browser->recalculateLayout(true);
}

void CRightDataBrowserDelegate::onFilter() {
    PresetManagerModel* model = panel->getModel();
    if (!model)
        return;
    const int32_t tab = panel->currentLeftTab();
    const MetadataSelection& selection = model->metadataSelections[tab == PresetManager::kTagsTab ? 1 : 0];
    // When the loaded preset is found, the filtered list becomes the browsed one even while
    // history is browsed, a case in which rebuildForSource itself does not publish.
    if (rebuildForSource(tab, selection, true)) {
        model->browseList = rows();
        publish(model->browseList);
        // The loaded preset keeps its place in the filtered list.
        panel->settleLoadedIndex();
    }
}

int CRightDataBrowserDelegate::process(IEvent* event) {
    // A key event taken by the base class ends here and is not looked at again below.
    if (!event || !panel || processKey(event))
        return 0;
    switch (event->getType()) {
    case LeftRowSelectedEvent::kId:
        onLeftRowSelected(*static_cast<LeftRowSelectedEvent*>(event));
        break;
    case OnPresetLoadedEvent::kId: {
        auto* loaded = static_cast<OnPresetLoadedEvent*>(event);
        int32_t position = loaded->listIndex();
        // The position is the browsed list's; the row shown there must be the one loaded.
        const Preset* preset = loaded->preset();
        const auto count = static_cast<int32_t>(rows().size());
        if (position < 0)
            break;
        // A filter or another folder can make the shown list differ from the browsed one. Position
        // 12 may then hold another id, and the first row with the preset's id is used instead;
        // without one, position stays -1 and onLoaded does nothing. An event without a preset
        // keeps its position as given.
        if (preset && (position >= count || rows()[static_cast<std::size_t>(position)].id != preset->getDatabaseId())) {
            position = -1;
            for (int32_t i = 0; i < count && position < 0; ++i)
                if (rows()[static_cast<std::size_t>(i)].id == preset->getDatabaseId())
                    position = i;
        }
        onLoaded(position);
        break;
    }
    case UpdatePresetFilterEvent::kId:
        onFilter();
        break;
    case MessageDialogCloseResultEvent::kId: {
        auto* answer = static_cast<MessageDialogCloseResultEvent*>(event);
        // Other dialogs may answer with the same event, so the id is compared before the result is
        // used.
        if (answer->dialogId() == PresetManager::kSaveModifiedDialog)
            onSaveModifiedAnswer(answer->result());
        break;
    }
    case OnInitPresetEvent::kId:
        onInitRequest();
        break;
    case CheckSaveModifiedPresetEvent::kId: {
        // A history or search row waits for the question; its own list loads it after.
        auto* check = static_cast<CheckSaveModifiedPresetEvent*>(event);
        PresetManagerModel* model = panel->getModel();
        // No row of this list is to be loaded, hence the index -1, the empty cell and the loaded
        // preset standing in as its own target. The source pair carries the kind of list and its
        // row.
        if (!model || checkSaveModified(model->loadedPreset, model->loadedPreset, -1, Cell{},
                                        {check->second(), check->row()}, false))
            break;
        // Reached when no question was asked: the row is sent back to the list that owns it, 1 for
        // history and 2 for search.
        if (check->second() == 1) {
            SelectHistoryRowEvent select(check->row());
            panel->postEvent(&select);
        } else if (check->second() == 2) {
            SelectGlobalSearchRowEvent select(check->row());
            panel->postEvent(&select);
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

} // namespace orvik
