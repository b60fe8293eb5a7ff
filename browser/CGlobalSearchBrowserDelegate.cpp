/*
 * Searches the presets for a text and lists the hits, or a one-line message when there are none.
 * Two row buffers are used: search fills the pending one under the mutex and sets ready, and the
 * next dbGetNumRows swaps it in, so new hits appear only once the list asks for its row count. A
 * click does not load anything itself: it posts a check event, and loading happens in selectRow
 * when SelectGlobalSearchRowEvent arrives.
 */
#include "browser/CGlobalSearchBrowserDelegate.h"

#include "browser/PresetManager.h"
#include "core/StringUtils.h"
#include "core/events/IEventBus.h"
#include "core/events/PresetEvents.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"

namespace orvik {

CGlobalSearchBrowserDelegate::CGlobalSearchBrowserDelegate(PresetManager* panel) : SideListDelegate(panel) {
    if (bus)
        for (int id : {UpdatePresetGlobalFilterEvent::kId, SelectGlobalSearchRowEvent::kId})
            bus->subscribe(id, this);
}

// Besides counting, this puts finished results on show. The old rows move to the pending buffer
// and are cleared there. Five hits give 5 rows, no hits give 1.
int32_t CGlobalSearchBrowserDelegate::dbGetNumRows(vstgui::CDataBrowser*) {
    MutexLock guard(mutex);
    if (ready) {
        std::swap(shownRows, pendingRows);
        ready = false;
        pendingRows->clear();
    }
    // The empty list keeps one row for its message.
    return std::max<int32_t>(1, static_cast<int32_t>(shownRows->size()));
}

// searchText is stored trimmed, so a search for blanks alone shows the prompt, not the no-match
// text.
std::string CGlobalSearchBrowserDelegate::emptyText() const {
    if (searching)
        return kSearchingText;
    return searchText.empty() ? kPromptText : kNoMatchText;
}

void CGlobalSearchBrowserDelegate::dbDrawCell(vstgui::CDrawContext* context, const vstgui::CRect& size, int32_t row,
                                              int32_t, int32_t, vstgui::CDataBrowser*) {
    const vstgui::CRect text(size.left + 5, size.top, size.right - 5, size.bottom - 1);
    if (shownRows->empty()) {
        if (row == 0)
            drawText(context, emptyText(), text, vstgui::CColor(206, 221, 233, 255));
        return;
    }
    if (row < 0 || row >= static_cast<int32_t>(shownRows->size()))
        return;
    const PresetRow& item = (*shownRows)[static_cast<std::size_t>(row)];
    PresetManagerModel* model = panel ? panel->getModel() : nullptr;
    // Drawing the loaded preset's row moves the highlight to it, so the mark follows a preset
    // loaded from elsewhere.
    if (model && item.id == model->loadedPreset.id)
        highlightedRow = row;
    const bool highlighted = row == highlightedRow;
    if (highlighted) {
        context->setFillColor(vstgui::CColor(216, 211, 223, 255));
        context->drawRect(vstgui::CRect(size.left, size.top - 2, size.right - 5, size.bottom - 1), vstgui::kDrawFilled);
    }
    drawText(context, item.name, text, nameColor(item.type, highlighted, highlighted));
}

vstgui::CMouseEventResult CGlobalSearchBrowserDelegate::dbOnMouseDown(const vstgui::CPoint&,
                                                                      const vstgui::CButtonState& buttons, int32_t row,
                                                                      int32_t, vstgui::CDataBrowser*) {
    // The second press of a double click is skipped, because the first press has already posted
    // the check.
    if (!buttons.isDoubleClick() && row >= 0 && row < static_cast<int32_t>(shownRows->size()) && panel) {
        CheckSaveModifiedPresetEvent check(row, 2);
        panel->postEvent(&check);
    }
    return vstgui::kMouseEventHandled;
}

// The highlight is dropped first, as its row number belongs to the old results. The lock is held
// during the query, so a row count asked for on another thread waits until it ends.
void CGlobalSearchBrowserDelegate::search(const std::string& text) {
    highlightedRow = -1;
    searching = false;
    searchText = trim(text);
    MetadataStorage* storage = panel ? panel->getMetadataStorage() : nullptr;
    MutexLock guard(mutex);
    pendingRows->clear();
    // A failed search shows what it found before the failure.
    if (!searchText.empty() && storage)
        storage->searchPresets(*pendingRows, searchText);
    // Set even when the text is empty or there is no storage, so that the swap clears the old hits
    // from the list.
    ready = true;
}

void CGlobalSearchBrowserDelegate::selectRow(int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(shownRows->size()))
        return;
    highlightedRow = row;
    vstgui::CDataBrowser* list = panel->getGlobalSearchList();
    if (list)
        list->setSelectedRow(row, true);
    const PresetRow& found = (*shownRows)[static_cast<std::size_t>(row)];
    // The fields are copied out of the row, so the item passed to loadRow does not depend on
    // shownRows, which a later swap replaces.
    TableItem item;
    item.id = found.id;
    item.name = found.name;
    item.type = found.type;
    item.favourite = found.favourite;
    item.factory = found.factory;
    loadRow(item);
    // Done after loading, because drawing compares each row's id with the model's loaded preset.
    if (list)
        list->recalculateLayout(true);
}

int CGlobalSearchBrowserDelegate::process(IEvent* event) {
    if (!event)
        return 0;
    switch (event->getType()) {
    case UpdatePresetGlobalFilterEvent::kId: {
        const std::string* text = static_cast<UpdatePresetGlobalFilterEvent*>(event)->param();
        // An event without a text counts as an empty search, which clears the list.
        search(text ? *text : std::string());
        break;
    }
    case SelectGlobalSearchRowEvent::kId:
        selectRow(static_cast<SelectGlobalSearchRowEvent*>(event)->row());
        break;
    default:
        break;
    }
    return 0;
}

} // namespace orvik
