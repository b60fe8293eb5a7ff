/*
 * Turns the stored history into one flat list of date lines and entries, and draws, highlights and
 * steps through it. A click, an arrow key or a host step does not load anything itself: it posts
 * the save-modified question with a row number, and the load happens in selectRow when process
 * receives a SelectHistoryRowEvent. Row numbers index the flat list, date lines included, so each
 * path that picks a row has to pass isEntry. The rows and the highlighted row belong together,
 * which is why reloadHistory replaces both.
 */
#include "browser/CHistoryBrowserDelegate.h"

#include "browser/PresetManager.h"
#include "core/Config.h"
#include "core/WorkspaceErrorDialog.h"
#include "core/events/EditorEvents.h"
#include "core/events/IEventBus.h"
#include "core/events/PresetEvents.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "platform/gui/menus/COptionMenu.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"
#include "workspace/WorkspacePath.h"

#include <array>

namespace orvik {

CHistoryBrowserDelegate::CHistoryBrowserDelegate(PresetManager* panel) : SideListDelegate(panel) {
    // These ids are what reaches process. The key event has no case in its switch because
    // processKey is asked before the switch runs.
    if (bus)
        for (int id : {RefreshHistoryTabEvent::kId, ReloadChunkEvent::kId, SelectHistoryRowEvent::kId,
                       OnPresetLoadedEvent::kId, OnKeydownEvent::kId})
            bus->subscribe(id, this);
}

// A month outside 1 to 12 gives "?" instead of an index outside the table. Day 3, month 12, year
// 2023 reads kMonths[11] and gives "Dec 3, 2023"; month 13 would give "? 3, 2023".
std::string CHistoryBrowserDelegate::dateText(int32_t day, int32_t month, int32_t year) {
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::string name = month >= 1 && month <= 12 ? kMonths[static_cast<std::size_t>(month - 1)] : "?";
    return name + " " + std::to_string(day) + ", " + std::to_string(year);
}

// The range is tested before the row is read, so callers may pass -1 or a row past the end and get
// false.
bool CHistoryBrowserDelegate::isEntry(int32_t row) const {
    return row >= 0 && row < static_cast<int32_t>(rows.size()) && !isDateLine(rows[static_cast<std::size_t>(row)]);
}

void CHistoryBrowserDelegate::reloadHistory(vstgui::CDataBrowser* browser) {
    MetadataStorage* storage = panel ? panel->getMetadataStorage() : nullptr;
    if (!storage)
        return;
    std::vector<HistoryItem> entries;
    // The query fills a local list, so the early return on an error leaves the rows and the
    // highlight matching each other.
    const StorageResult result = storage->getHistory(entries);
    if (result.isError()) {
        postWorkspaceErrorDialog(result.message, bus, 0);
        return;
    }
    std::vector<HistoryItem> fresh;
    // The extra 8 leaves space for a few date lines; a history spanning more days merely grows the
    // vector again.
    fresh.reserve(entries.size() + 8);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const HistoryItem& e = entries[i];
        // Each entry is compared only with the one before it, so one line per day relies on the
        // storage returning a day's entries next to each other. Days 5, 5, 4 become line, entry,
        // entry, line, entry: five rows. Testing i == 0 first keeps entries[i - 1] from being read
        // for the first entry.
        if (i == 0 || e.day != entries[i - 1].day || e.month != entries[i - 1].month ||
            e.year != entries[i - 1].year) {
            HistoryItem line;
            // This is the mark isDateLine looks for; without it the line could be clicked and
            // loaded like an entry.
            line.hid = -1;
            line.day = e.day;
            line.month = e.month;
            line.year = e.year;
            line.name = dateText(e.day, e.month, e.year);
            fresh.push_back(std::move(line));
        }
        fresh.push_back(e);
    }
    rows = std::move(fresh);
    // Old row numbers mean nothing in the new list, so the highlight is dropped and looked up
    // again by the loaded preset's id. The first match wins: a preset listed twice is highlighted
    // at its upper row.
    highlightedRow = -1;
    PresetManagerModel* model = panel->getModel();
    if (model && model->loadedPreset.id > 0) {
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (!isDateLine(rows[r]) && rows[r].row.id == model->loadedPreset.id) {
                highlightedRow = static_cast<int32_t>(r);
                if (browser)
                    browser->setSelectedRow(highlightedRow, true);
                break;
            }
    }
}

void CHistoryBrowserDelegate::dbDrawCell(vstgui::CDrawContext* context, const vstgui::CRect& size, int32_t row,
                                         int32_t, int32_t, vstgui::CDataBrowser*) {
    if (row < 0 || row >= static_cast<int32_t>(rows.size()))
        return;
    const HistoryItem& item = rows[static_cast<std::size_t>(row)];
    context->setDrawMode(vstgui::kAntiAliasing);
    const vstgui::CRect band(size.left + 6, size.top, size.right - 5, size.bottom - 1);
    const vstgui::CColor grey(126, 133, 146, 255);
    if (isDateLine(item)) {
        context->setFillColor(vstgui::CColor(37, 43, 55, 255));
        context->drawRect(band, vstgui::kDrawFilled);
        drawText(context, item.name, band, grey, true);
        return;
    }
    PresetManagerModel* model = panel ? panel->getModel() : nullptr;
    const bool fromHistory = model && model->fromHistory;
    const bool highlighted = row == highlightedRow;
    // The filled band needs both conditions. A preset loaded from elsewhere can still match a
    // history row, and then only the colour of its name may tell.
    if (highlighted && fromHistory) {
        context->setFillColor(vstgui::CColor(206, 221, 233, 255));
        context->drawRect(band, vstgui::kDrawFilled);
    }
    const vstgui::CCoord clockLeft = size.left + 12;
    drawText(context, item.clock, vstgui::CRect(clockLeft, size.top, size.right - 5, size.bottom - 1), grey);
    vstgui::CCoord clockWidth = 0;
    // The two blanks are measured along with the clock text and form the gap before the name.
    if (font)
        clockWidth = context->getStringWidth(item.clock + "  ");
    drawText(context, item.name, vstgui::CRect(clockLeft + clockWidth, size.top, size.right - 5, size.bottom - 1),
             nameColor(item.type, highlighted, highlighted && fromHistory));
}

vstgui::CMouseEventResult CHistoryBrowserDelegate::dbOnMouseDown(const vstgui::CPoint& where,
                                                                 const vstgui::CButtonState& buttons, int32_t row,
                                                                 int32_t, vstgui::CDataBrowser* browser) {
    PresetManagerModel* model = panel ? panel->getModel() : nullptr;
    if (!model)
        return vstgui::kMouseEventHandled;
    // The first click into the history leaves the browsed list: the host's next and
    // previous step through the history from then on.
    if (!model->fromHistory) {
        // This comes before the tests of button and row, so a click on a date line empties the
        // browsed list as well. The flag fromHistory is not set here but in selectRow, once a load
        // has succeeded.
        model->browseList.clear();
        PresetsToBrowseListChangedEvent emptied(&model->browseList);
        panel->postEvent(&emptied);
    }
    // The first press of a double click has already asked the question for this row, so the second
    // one is swallowed.
    if (buttons.isDoubleClick() || !isEntry(row))
        return vstgui::kMouseEventHandled;
    if (buttons.isLeftButton() && !buttons.isRightButton()) {
        // Highlight and loaded preset stay as they are until selectRow runs, so an unanswered
        // question changes neither.
        CheckSaveModifiedPresetEvent check(row, 1);
        panel->postEvent(&check);
    } else if (buttons.isRightButton() && !buttons.isLeftButton()) {
        openFolderMenu(browser, where, row);
    }
    return vstgui::kMouseEventHandled;
}

// Indexes the rows without a test of its own: the caller must have checked the row with isEntry.
void CHistoryBrowserDelegate::openFolderMenu(vstgui::CDataBrowser* browser, const vstgui::CPoint& where,
                                             int32_t row) {
    const HistoryItem& entry = rows[static_cast<std::size_t>(row)];
    panel->openPresetFolderMenu(entry.row.id, entry.type, browser, where);
}

bool CHistoryBrowserDelegate::takesKey(int32_t virtualKey) const {
    return virtualKey == vstgui::VKEY_UP || virtualKey == vstgui::VKEY_DOWN;
}

// Walks from the highlighted row to the nearest entry that way, without wrapping. With no
// highlight (-1), down starts at row 0, while up starts at -2, finds nothing and leaves target at
// -1, which the isEntry test then stops.
void CHistoryBrowserDelegate::onKey(int32_t virtualKey) {
    const int32_t direction = virtualKey == vstgui::VKEY_UP ? -1 : virtualKey == vstgui::VKEY_DOWN ? 1 : 0;
    if (direction == 0 || rows.empty())
        return;
    int32_t target = highlightedRow;
    for (int32_t r = highlightedRow + direction; r >= 0 && r < static_cast<int32_t>(rows.size()); r += direction)
        if (isEntry(r)) {
            target = r;
            break;
        }
    if (!isEntry(target))
        return;
    CheckSaveModifiedPresetEvent check(target, 1);
    panel->postEvent(&check);
}

void CHistoryBrowserDelegate::step(int32_t mode) {
    const auto count = static_cast<int32_t>(rows.size());
    if (count == 0 || !panel)
        return;
    int32_t r = highlightedRow;
    // The count of tries ends the walk when the list holds no entry. With rows line, entry, entry
    // and row 2 highlighted, next goes to (2 + 1) % 3 = 0, skips the date line and asks for row 1;
    // previous from row 1 skips row 0 and wraps to row 2.
    for (int32_t tried = 0; tried < count; ++tried) {
        if (mode == kNext)
            r = (r + 1) % count;
        else
            r = r <= 0 ? count - 1 : r - 1;
        if (isEntry(r)) {
            CheckSaveModifiedPresetEvent check(r, 1);
            panel->postEvent(&check);
            return;
        }
    }
}

void CHistoryBrowserDelegate::selectRow(int32_t row) {
    // The row arrives in an event, after the list may have been read again, so it is checked
    // before it is used as an index.
    if (!isEntry(row))
        return;
    highlightedRow = row;
    vstgui::CDataBrowser* list = panel->getHistoryList();
    if (list)
        list->setSelectedRow(row, true);
    const HistoryItem& entry = rows[static_cast<std::size_t>(row)];
    TableItem item;
    item.id = entry.row.id;
    item.name = entry.name;
    item.type = entry.type;
    item.favourite = entry.favourite;
    // Entries carry no factory flag: the folder tells, so that saving a factory preset
    // loaded from here asks for a new file instead of writing over the factory's.
    if (MetadataStorage* storage = panel->getMetadataStorage()) {
        FolderRow folder;
        // A failed query or a negative folder id leaves the flag at its default.
        if (storage->getPresetFolder(item.id, folder).isOk() && folder.id >= 0)
            item.factory = folder.isFactory;
    }
    PresetManagerModel* model = panel->getModel();
    // The model switches to the history only after a successful load. From then on dbOnMouseDown
    // leaves the browse list alone and dbDrawCell fills the highlighted band.
    if (loadRow(item) && model) {
        model->loadedIndex = row;
        model->fromHistory = true;
    }
    if (list)
        list->recalculateLayout(true);
}

// A panel can count as visible and still be fully transparent, hence the alpha test. While this is
// false, refresh events do not query the storage; rebuild reads the history when the pane shows.
bool CHistoryBrowserDelegate::panelShowsHistory() const {
    PresetManagerModel* model = panel ? panel->getModel() : nullptr;
    return model && model->showHistory && panel->isVisible() && panel->getAlphaValue() > 0.0f;
}

int CHistoryBrowserDelegate::process(IEvent* event) {
    // The panel is tested here because selectRow uses it without a check.
    if (!event || !panel || processKey(event))
        return 0;
    switch (event->getType()) {
    // A loaded preset only causes a new layout; the rows and the highlight are not read again.
    case OnPresetLoadedEvent::kId:
        if (panelShowsHistory() && panel->getHistoryList())
            panel->getHistoryList()->recalculateLayout(true);
        break;
    case RefreshHistoryTabEvent::kId:
    case ReloadChunkEvent::kId:
        if (panelShowsHistory()) {
            reloadHistory(panel->getHistoryList());
            if (panel->getHistoryList())
                panel->getHistoryList()->recalculateLayout(true);
        }
        break;
    // Unlike the cases above, this one does not ask whether the pane is shown, so a row can also
    // be loaded while the history is hidden.
    case SelectHistoryRowEvent::kId:
        selectRow(static_cast<SelectHistoryRowEvent*>(event)->row());
        break;
    default:
        break;
    }
    return 0;
}

} // namespace orvik
