#pragma once

#include "browser/DataBrowserDelegateBase.h"
#include "workspace/WorkspaceRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvik {

class LeftRowSelectedEvent;
class MessageDialogCloseResultEvent;
class PresetManager;

// The preset list: the names of the folder, tag, author or favourites selection in a
// grid filled column by column, as many rows per column as the list's height holds. A
// click loads a preset; Control and Shift clicks select several; the arrow keys and the
// host's next, previous and program-change requests step through the list. The rows
// are the panel's presetRows, read and rewritten in place; the browsed list, the loaded
// preset and its position live in the model.
//
// Positions that come from outside the list (a host's program number, the model's
// loaded position, a position remembered before the list changed) are checked against
// the list before a row is read. GUI thread only.
class CRightDataBrowserDelegate : public DataBrowserDelegateBase {
public:
    struct Cell {
        int32_t row = -1;
        int32_t column = -1;
    };
    // The list's answer to the arrow keys; the frame turns it into a key event on the bus.
    static constexpr int32_t kArrowKeysAnswer = 2;
    static constexpr char kLoadFailedText[] = "Failed to load preset";

    explicit CRightDataBrowserDelegate(PresetManager* panel);

    int32_t dbGetNumRows(vstgui::CDataBrowser* browser) override;
    int32_t dbGetNumColumns(vstgui::CDataBrowser* browser) override;
    vstgui::CCoord dbGetCurrentColumnWidth(int32_t index, vstgui::CDataBrowser* browser) override;
    bool dbGetLineWidthAndColor(vstgui::CCoord& width, vstgui::CColor& color, vstgui::CDataBrowser* browser) override;
    void dbDrawCell(vstgui::CDrawContext* context, const vstgui::CRect& size, int32_t row, int32_t column,
                    int32_t flags, vstgui::CDataBrowser* browser) override;
    vstgui::CMouseEventResult dbOnMouseDown(const vstgui::CPoint& where, const vstgui::CButtonState& buttons,
                                            int32_t row, int32_t column, vstgui::CDataBrowser* browser) override;
    // Keys (0), the save-modified answer (8), a left-pane selection (14), loads (21),
    // the init request (22), the filter (25) and a history or search row's load (31).
    int process(IEvent* event) override;

    virtual Cell loadedCell() const { return lastLoadedCell; }
    // Moves from the loaded row as an arrow key does and loads the row reached.
    virtual void navigate(int32_t key, vstgui::CDataBrowser* browser, bool fromKeyEvent, bool historyFlag);
    // Loads the row at a position of the browsed list (a host's program number).
    virtual void loadAt(int32_t position, vstgui::CDataBrowser* browser, bool recordUndo);
    // Saves the current preset over its own file (targetPath empty) or to targetPath; a
    // file inside the user library is indexed and becomes the current preset's identity.
    virtual void savePreset(const TableItem& row, const std::string& targetPath);
    // Whether a question about the modified current preset was asked before loading
    // target; the load then waits for the answer (handled here, dialog 5). As the
    // settings say, the preset is saved without a question, or the changes are dropped.
    virtual bool checkSaveModified(const TableItem& loaded, const TableItem& target, int32_t index, Cell cell,
                                   std::array<int32_t, 2> source, bool strict);
    // Clears the selected and loaded marks of every row and selects the given one.
    virtual void selectOnly(TableItem& row);
    virtual void selectAll();
    // The rows of the model's selected folder; true when the bank's current preset is
    // among them.
    virtual bool rebuildFromFolder(int32_t* foundIndex, bool publish, bool favouritesOnly, bool includeSubfolders,
                                   bool scrollToLoaded);
    // The rows carrying one tag or author; true when the loaded preset is among them.
    virtual bool rebuildFromMetadata(const MetadataSelection& selection, int32_t* foundIndex, bool publish);
    // Reads the row's preset and makes it the current sound; false when it cannot be read.
    virtual bool loadItem(const TableItem& row, int32_t position, Cell cell, bool recordUndo, bool historyFlag);
    // Scrolls the list sideways to bring a column into view.
    virtual void scrollToColumn(int32_t newColumn, int32_t oldColumn, int32_t columnCount,
                                vstgui::CDataBrowser* browser);

    int32_t selectedCount() const;
    // The selected rows as listing records (id, type and favourite only).
    void collectSelected(std::vector<PresetRow>& out) const;
    // Rows per column for the list's height; the list's own count when it is shorter.
    int32_t rowsPerColumn(vstgui::CDataBrowser* browser);
    int32_t getLastLoadedIndex() const { return lastLoadedIndex; }

protected:
    int32_t keyAnswer() const override { return kArrowKeysAnswer; }
    bool takesKey(int32_t virtualKey) const override;
    // An arrow key moves from the loaded row, as navigate does.
    void onKey(int32_t virtualKey) override;

private:
    std::vector<TableItem>& rows();
    // The minimum column width: 96 pixels at 100 %.
    int32_t minimumColumnWidth() const;
    void postSelectionChange(int32_t count);
    void postLoadFailed();
    void publish(const std::vector<TableItem>& list);
    // Whether the bank's current sound differs from its stored preset (marked modified).
    void compareWithStored(int32_t presetId);
    // The rows of a left-pane source (folder tab, favourites tab, authors or tags);
    // true when the loaded preset is among them.
    bool rebuildForSource(int32_t source, const MetadataSelection& selection, bool scroll);
    void onLeftRowSelected(const LeftRowSelectedEvent& event);
    void onLoaded(int32_t position);
    void onFilter();
    void onSaveModifiedAnswer(int32_t result);
    void onInitRequest();
    // The init sound over the current preset, with an undo entry; no list row is loaded.
    void applyInitInPlace();
    // Asks for a file to save the current preset to; empty when none was chosen.
    std::string chooseSaveFile();
    // A name's width in the list font, measured once: the column layout asks for every
    // name of the list at each rebuild, and filtering rebuilds at each keystroke.
    int32_t nameWidth(const std::string& name);

    PresetManager* panel;
    std::vector<double> columnWidths;
    std::unordered_map<std::string, int32_t> nameWidths; // by name, in the list font
    int32_t lastLoadedIndex = -1;
    int32_t shiftAnchor = -1;
    Cell lastLoadedCell;
    vstgui::SharedPointer<vstgui::CBitmap> favouriteIcon;
};

} // namespace orvik
