#pragma once

#include "browser/SideListDelegate.h"
#include "workspace/WorkspaceRecords.h"

#include <string>
#include <vector>

namespace orvik {

// The history pane's list: the presets recently played, newest first, under one date
// line per day ("Jan 5, 2024"), each entry with its clock time "HH:MM". A click loads the
// entry's preset after the save-modified question; while presets come from the history,
// the host's next and previous requests step through it (wrapping at both ends) instead
// of through the browsed list.
//
// GUI thread only.
class CHistoryBrowserDelegate : public SideListDelegate {
public:
    // The list's answer to up and down.
    static constexpr int32_t kArrowKeysAnswer = 10;
    enum StepMode : int32_t { kPrevious = 0, kNext = 2 };

    explicit CHistoryBrowserDelegate(PresetManager* panel);

    int32_t dbGetNumRows(vstgui::CDataBrowser*) override { return static_cast<int32_t>(rows.size()); }
    void dbDrawCell(vstgui::CDrawContext* context, const vstgui::CRect& size, int32_t row, int32_t column,
                    int32_t flags, vstgui::CDataBrowser* browser) override;
    vstgui::CMouseEventResult dbOnMouseDown(const vstgui::CPoint& where, const vstgui::CButtonState& buttons,
                                            int32_t row, int32_t column, vstgui::CDataBrowser* browser) override;
    int process(IEvent* event) override;
    // The history is read again when the pane shows.
    void rebuild(vstgui::CDataBrowser* browser) override { reloadHistory(browser); }

    virtual void resetHighlight() { highlightedRow = 0; }
    // Reads the history again; a failed query keeps the rows and tells the user.
    virtual void reloadHistory(vstgui::CDataBrowser* browser);
    // The host's previous (0) or next (2) while presets come from the history: the entry
    // before or after the highlighted one, wrapping, date lines skipped. Nothing on an
    // empty history.
    virtual void step(int32_t mode);

    // A date line's text: "Jan 5, 2024".
    static std::string dateText(int32_t day, int32_t month, int32_t year);
    const std::vector<HistoryItem>& getRows() const { return rows; }
    int32_t getHighlightedRow() const { return highlightedRow; }
    static bool isDateLine(const HistoryItem& row) { return row.hid == -1; }

protected:
    int32_t keyAnswer() const override { return kArrowKeysAnswer; }
    bool takesKey(int32_t virtualKey) const override;
    // Up and down ask the save-modified question for the next entry that way.
    void onKey(int32_t virtualKey) override;

private:
    bool isEntry(int32_t row) const;
    void selectRow(int32_t row);
    bool panelShowsHistory() const;
    // The folder menu for the entry's folder (a bank entry's: the folder of the bank file).
    void openFolderMenu(vstgui::CDataBrowser* browser, const vstgui::CPoint& where, int32_t row);

    std::vector<HistoryItem> rows;
    int32_t highlightedRow = -1;
};

} // namespace orvik
