#pragma once

#include "browser/SideListDelegate.h"
#include "core/Mutex.h"
#include "workspace/WorkspaceRecords.h"

#include <string>
#include <vector>

namespace orvik {

// The global search pane's list: the presets of the whole library whose names hold the
// text typed into the global search field, one name per row. The search runs when the
// panel's delay worker posts the text (UpdatePresetGlobalFilterEvent); its result is
// written into the pending buffer and shown from the next row count on. A click loads
// the preset after the save-modified question without changing the folder selection or
// the browsed list.
//
// GUI thread only. `mutex` makes the exchange of the two buffers and the ready flag one
// step, so a result written while the list counts its rows is shown whole or not yet.
class CGlobalSearchBrowserDelegate : public SideListDelegate {
public:
    static constexpr char kSearchingText[] = "Searching...";
    static constexpr char kNoMatchText[] = "No presets found";
    static constexpr char kPromptText[] = "Please type preset name";

    explicit CGlobalSearchBrowserDelegate(PresetManager* panel);

    int32_t dbGetNumRows(vstgui::CDataBrowser* browser) override;
    void dbDrawCell(vstgui::CDrawContext* context, const vstgui::CRect& size, int32_t row, int32_t column,
                    int32_t flags, vstgui::CDataBrowser* browser) override;
    vstgui::CMouseEventResult dbOnMouseDown(const vstgui::CPoint& where, const vstgui::CButtonState& buttons,
                                            int32_t row, int32_t column, vstgui::CDataBrowser* browser) override;
    int process(IEvent* event) override;

    // The text changed and its search waits for the delay worker.
    virtual void setSearching() { searching = true; }

    // What the list shows now (after a row count took the pending result).
    const std::vector<PresetRow>& shown() const { return *shownRows; }
    // The text row 0 shows while there are no results.
    std::string emptyText() const;
    int32_t getHighlightedRow() const { return highlightedRow; }

private:
    void search(const std::string& text);
    void selectRow(int32_t row);

    std::vector<PresetRow> bufferA;
    std::vector<PresetRow> bufferB;
    std::vector<PresetRow>* shownRows = &bufferA;   // under mutex
    std::vector<PresetRow>* pendingRows = &bufferB; // under mutex
    int32_t highlightedRow = -1;
    Mutex mutex;
    bool ready = false; // under mutex
    std::string searchText;
    bool searching = false;
};

} // namespace orvik
