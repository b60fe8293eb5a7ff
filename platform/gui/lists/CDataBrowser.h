#pragma once

#include "platform/gui/lists/CScrollView.h"
#include "platform/gui/lists/IDataBrowserDelegate.h"

#include <vector>

namespace vstgui {

class DataBrowserView;
class DataBrowserHeader;

// A scrolling table of rows and columns whose content, sizes, drawing and input come from
// a delegate. The counts and sizes are asked for in recalculateLayout (and when the
// browser is attached or resized) and kept until the next one.
//
// Geometry: columns lie side by side and rows one under the other, each followed by the
// line width (dbGetLineWidthAndColor); row r starts at y = r * (row height + line width)
// and column c at the sum of the widths of the columns before it, each plus the line
// width. Lines are drawn in those gaps with kDrawRowLines and kDrawColumnLines.
//
// A delegate that is a CBaseObject is held by one reference until the browser goes.
// The browser takes the keyboard focus when clicked.
class CDataBrowser : public CScrollView {
public:
    // Style bits, beside those of CScrollView.
    static constexpr int32_t kDrawRowLines = 1 << 8;
    static constexpr int32_t kDrawColumnLines = 1 << 9;
    static constexpr int32_t kDrawHeader = 1 << 10;
    static constexpr int32_t kMultiSelectionStyle = 1 << 11;
    static constexpr int32_t kNoSelection = -1;

    struct Cell {
        int32_t row = -1;
        int32_t column = -1;
        bool isValid() const { return row >= 0 && column >= 0; }
        bool operator==(const Cell& o) const { return row == o.row && column == o.column; }
    };

    CDataBrowser(const CRect& size, IDataBrowserDelegate* delegate, int32_t style = 0, CCoord scrollbarWidth = 16,
                 CBitmap* background = nullptr);

    IDataBrowserDelegate* getDelegate() const { return delegate_; }

    // Asks the delegate again for counts and sizes and redraws. With rememberSelection the
    // selected rows that still exist stay selected; otherwise the selection is emptied.
    void recalculateLayout(bool rememberSelection = false);
    int32_t getNumRows() const { return rows_; }
    int32_t getNumColumns() const { return int32_t(columnWidths_.size()); }
    CCoord getRowHeight() const { return rowHeight_; }
    CCoord getLineWidth() const { return lineWidth_; }
    CCoord getHeaderHeight() const { return headerHeight_; }

    // The cell at a content point (invalid outside the rows and columns) and a cell's
    // rectangle in content coordinates.
    Cell getCellAt(const CPoint& where) const;
    CRect getCellBounds(const Cell& cell) const;
    // Content coordinates to the coordinates of this browser's parent, and back.
    CPoint contentToParent(const CPoint& p) const;
    CPoint parentToContent(const CPoint& p) const;

    void invalidateRow(int32_t row);
    void invalidateCell(const Cell& cell);
    // Scrolls as little as possible to show the row.
    void makeRowVisible(int32_t row);

    // Selection. A single-selection browser holds at most one row.
    int32_t getSelectedRow() const { return selection_.empty() ? kNoSelection : selection_.front(); }
    // Selects only this row (kNoSelection: none); makeVisible scrolls it into view.
    void setSelectedRow(int32_t row, bool makeVisible = false);
    const std::vector<int32_t>& getSelection() const { return selection_; }
    bool isRowSelected(int32_t row) const;
    // Adds a row (a single-selection browser replaces its row) / takes one away.
    void selectRow(int32_t row);
    void unselectRow(int32_t row);
    void unselectAll();

    int32_t onKeyDown(VstKeyCode& keyCode) override;
    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    void setViewSize(const CRect& rect, bool invalid = true) override;

protected:
    CCoord getTopInset() const override;
    void layout() override;
    void scrollOffsetChanged() override;
    void beforeDelete() override;

private:
    friend class DataBrowserView;
    friend class DataBrowserHeader;

    void setSelection(std::vector<int32_t> rows);
    // The press the delegate left: select the row (Ctrl toggles and Shift extends in a
    // multi-selection browser).
    void selectByClick(int32_t row, const CButtonState& buttons);
    CCoord columnLeft(int32_t column) const;
    void applyScrollbarColor();

    IDataBrowserDelegate* delegate_;
    SharedPointer<CBaseObject> delegateHolder_; // when the delegate is reference counted
    DataBrowserView* view_ = nullptr;
    DataBrowserHeader* header_ = nullptr;
    std::vector<CCoord> columnWidths_;
    std::vector<int32_t> selection_; // ascending
    int32_t rows_ = 0;
    int32_t anchorRow_ = kNoSelection; // where a Shift range starts
    CCoord rowHeight_ = 0;
    CCoord lineWidth_ = 1;
    CColor lineColor_{128, 128, 128, 96};
    CCoord headerHeight_ = 0;
};

} // namespace vstgui
