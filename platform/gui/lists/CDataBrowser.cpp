/*
 * Shows a delegate's table in a scroll view. recalculateLayout asks the delegate for counts and
 * sizes and caches them; drawing, hit testing and key navigation then work from that cache. The
 * rows' view is as large as the whole content, so its coordinates are content coordinates, while
 * the header stays in place and adds the sideways offset itself. Presses and keys go to the
 * delegate first, and what it declines can change the selection. Every selection change passes
 * through setSelection, which cleans up the rows, repaints them and notifies the delegate.
 */
#include "platform/gui/lists/CDataBrowser.h"

#include "platform/gui/CDrawContext.h"

#include <algorithm>
#include <cmath>

namespace vstgui {

// The rows and columns, as large as the content: lives in the scroll container.
class DataBrowserView : public CView {
public:
    explicit DataBrowserView(CDataBrowser* browser) : CView(CRect()), browser_(browser) { setTransparency(true); }

    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    void draw(CDrawContext* context) override { drawRect(context, getViewSize()); }
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    // Ends a tracked drag without calling dbOnMouseUp, so a delegate gets no release for a
    // cancelled press.
    CMouseEventResult onMouseCancel() override {
        tracking_ = false;
        return kMouseEventHandled;
    }

private:
    // A plain pointer back to the browser that created this view; the mouse handlers take a
    // reference of their own around delegate calls.
    CDataBrowser* browser_;
    bool tracking_ = false; // the delegate asked for the moves and the release
};

// The column header above the scrolling rows; follows the sideways scrolling.
class DataBrowserHeader : public CView {
public:
    explicit DataBrowserHeader(CDataBrowser* browser) : CView(CRect()), browser_(browser) { setTransparency(true); }
    void draw(CDrawContext* context) override;

private:
    CDataBrowser* browser_;
};

void DataBrowserView::drawRect(CDrawContext* context, const CRect& updateRect) {
    CDataBrowser& b = *browser_;
    IDataBrowserDelegate* delegate = b.delegate_;
    CRect area = updateRect;
    area.bound(getViewSize());
    const CCoord step = b.rowHeight_ + b.lineWidth_;
    // Row height and line width may both be 0, and step is a divisor below.
    if (!delegate || area.isEmpty() || b.rows_ <= 0 || step <= 0 || b.columnWidths_.empty()) {
        setDirty(false);
        return;
    }
    // With rows 20 high and a line of 1, step is 21: an area from y 50 to 100 gives rows
    // floor(2.38) = 2 to ceil(4.76) = 5. Row 5 starts at 105, outside the area, and the empty clip
    // below skips it.
    const int32_t firstRow = std::clamp(int32_t(std::floor(area.top / step)), 0, b.rows_ - 1);
    const int32_t lastRow = std::clamp(int32_t(std::ceil(area.bottom / step)), 0, b.rows_ - 1);
    const CCoord width = getViewSize().getWidth();
    for (int32_t c = 0; c < b.getNumColumns(); ++c) {
        const CCoord left = b.columnLeft(c);
        // The line after a column counts as part of it, so an update that touches just the line
        // still redraws it.
        if (left >= area.right || left + b.columnWidths_[size_t(c)] + b.lineWidth_ <= area.left)
            continue;
        for (int32_t r = firstRow; r <= lastRow; ++r) {
            const CRect cell = b.getCellBounds({r, c});
            CRect clip = cell;
            clip.bound(area);
            if (clip.isEmpty())
                continue;
            // Clipping and restoring for each cell keeps the delegate's drawing inside the cell
            // and its state changes away from the next one.
            context->saveGlobalState();
            context->setClipRect(clip);
            delegate->dbDrawCell(context, cell, r, c, b.isRowSelected(r) ? IDataBrowserDelegate::kRowSelected : 0,
                                 browser_);
            context->restoreGlobalState();
        }
        if ((b.getStyle() & CDataBrowser::kDrawColumnLines) && b.lineWidth_ > 0) {
            const CCoord x = left + b.columnWidths_[size_t(c)];
            context->setDrawMode(kAliasing);
            context->setFillColor(b.lineColor_);
            context->drawRect(CRect(x, area.top, x + b.lineWidth_, area.bottom), kDrawFilled);
        }
    }
    if ((b.getStyle() & CDataBrowser::kDrawRowLines) && b.lineWidth_ > 0) {
        context->setDrawMode(kAliasing);
        context->setFillColor(b.lineColor_);
        for (int32_t r = firstRow; r <= lastRow; ++r) {
            const CCoord y = r * step + b.rowHeight_;
            context->drawRect(CRect(area.left, y, std::min(area.right, width), y + b.lineWidth_), kDrawFilled);
        }
    }
    b.applyScrollbarColor();
    setDirty(false);
}

CMouseEventResult DataBrowserView::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // The delegate may release the browser from its callback; this reference keeps browser_ valid
    // until the method returns.
    SharedPointer<CDataBrowser> keep(browser_);
    const CDataBrowser::Cell cell = browser_->getCellAt(where);
    if (!cell.isValid())
        return kMouseEventNotHandled;
    tracking_ = false;
    CMouseEventResult r = kMouseEventNotHandled;
    if (IDataBrowserDelegate* delegate = browser_->delegate_)
        r = delegate->dbOnMouseDown(where, buttons, cell.row, cell.column, browser_);
    // The delegate did not take the press, so a left click selects and other buttons are reported
    // as not handled. Selecting needs no drag, hence the result that asks for no moves or release.
    if (r == kMouseEventNotHandled || r == kMouseEventNotImplemented) {
        if (!buttons.isLeftButton())
            return kMouseEventNotHandled;
        browser_->selectByClick(cell.row, buttons);
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // Moves and the release are forwarded only after a plain kMouseEventHandled; any other answer
    // leaves tracking off.
    tracking_ = r == kMouseEventHandled;
    return r;
}

CMouseEventResult DataBrowserView::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!tracking_)
        return kMouseEventNotHandled;
    SharedPointer<CDataBrowser> keep(browser_);
    // A drag may leave the table, in which case the delegate is given row and column -1.
    const CDataBrowser::Cell cell = browser_->getCellAt(where);
    if (IDataBrowserDelegate* delegate = browser_->delegate_)
        delegate->dbOnMouseMoved(where, buttons, cell.row, cell.column, browser_);
    return kMouseEventHandled;
}

CMouseEventResult DataBrowserView::onMouseUp(CPoint& where, const CButtonState& buttons) {
    if (!tracking_)
        return kMouseEventNotHandled;
    tracking_ = false;
    SharedPointer<CDataBrowser> keep(browser_);
    const CDataBrowser::Cell cell = browser_->getCellAt(where);
    if (IDataBrowserDelegate* delegate = browser_->delegate_)
        delegate->dbOnMouseUp(where, buttons, cell.row, cell.column, browser_);
    return kMouseEventHandled;
}

void DataBrowserHeader::draw(CDrawContext* context) {
    CDataBrowser& b = *browser_;
    if (b.delegate_) {
        const CRect& size = getViewSize();
        // The header does not move with the rows, so the offset is added here: at a scroll offset
        // of -30, a column at content x 100 is drawn 70 from the header's left edge.
        const CCoord x0 = size.left + b.getScrollOffset().x;
        for (int32_t c = 0; c < b.getNumColumns(); ++c) {
            CRect cell(x0 + b.columnLeft(c), size.top, x0 + b.columnLeft(c) + b.columnWidths_[size_t(c)], size.bottom);
            CRect clip = cell;
            clip.bound(size);
            if (clip.isEmpty())
                continue;
            context->saveGlobalState();
            context->setClipRect(clip);
            b.delegate_->dbDrawHeader(context, cell, c, 0, browser_);
            context->restoreGlobalState();
        }
    }
    setDirty(false);
}

// For a delegate that is not a CBaseObject the cast gives null and nothing is held, so its owner
// must keep it alive for as long as the browser uses it.
CDataBrowser::CDataBrowser(const CRect& size, IDataBrowserDelegate* delegate, int32_t style, CCoord scrollbarWidth,
                           CBitmap* background)
    : CScrollView(size, CRect(), style, scrollbarWidth, background), delegate_(delegate),
      delegateHolder_(dynamic_cast<CBaseObject*>(delegate)) {
    setWantsFocus(true);
    view_ = new DataBrowserView(this);
    CScrollView::addView(view_);
    header_ = new DataBrowserHeader(this);
    // Added to the browser itself and not to the scrolled container, so that the header stays put
    // while the rows move.
    CViewContainer::addView(header_);
    recalculateLayout(false);
}

void CDataBrowser::beforeDelete() {
    // The base class is taken down while a counted delegate is still held, so a callback during
    // that step finds a live object.
    CScrollView::beforeDelete();
    delegateHolder_.reset();
}

bool CDataBrowser::attached(CView* parent) {
    if (!CScrollView::attached(parent))
        return false;
    // Comes before the layout so that data the delegate prepares in dbAttached is already counted
    // there.
    if (delegate_)
        delegate_->dbAttached(this);
    recalculateLayout(true);
    return true;
}

bool CDataBrowser::removed(CView* parent) {
    if (!isAttached())
        return false;
    if (delegate_)
        delegate_->dbRemoved(this);
    return CScrollView::removed(parent);
}

void CDataBrowser::setViewSize(const CRect& rect, bool invalidate) {
    // Must be compared before the base call, which replaces the old size.
    const bool same = rect == getViewSize();
    CScrollView::setViewSize(rect, invalidate);
    if (!same)
        recalculateLayout(true);
}

// Starts from an empty table, so a browser without a delegate ends with no rows or columns.
// Negative counts and sizes from the delegate are raised to 0.
void CDataBrowser::recalculateLayout(bool rememberSelection) {
    SharedPointer<CView> keep(this);
    rows_ = 0;
    columnWidths_.clear();
    rowHeight_ = 0;
    lineWidth_ = 1;
    lineColor_ = CColor(128, 128, 128, 96);
    headerHeight_ = 0;
    if (delegate_) {
        rows_ = std::max(0, delegate_->dbGetNumRows(this));
        const int32_t columns = std::max(0, delegate_->dbGetNumColumns(this));
        rowHeight_ = std::max<CCoord>(0, delegate_->dbGetRowHeight(this));
        // Local copies: whatever the delegate writes is dropped when it returns false.
        CCoord lineWidth = 1;
        CColor lineColor = lineColor_;
        if (delegate_->dbGetLineWidthAndColor(lineWidth, lineColor, this)) {
            lineWidth_ = std::max<CCoord>(0, lineWidth);
            lineColor_ = lineColor;
        }
        for (int32_t c = 0; c < columns; ++c) {
            CCoord width = delegate_->dbGetCurrentColumnWidth(c, this);
            CCoord minWidth = 0, maxWidth = 0;
            // Limits apply only when they are in order, since std::clamp is undefined for a
            // maximum below the minimum. A width of 300 with limits 40 and 200 becomes 200.
            if (delegate_->dbGetColumnDescription(c, minWidth, maxWidth, this) && maxWidth >= minWidth)
                width = std::clamp(width, minWidth, maxWidth);
            columnWidths_.push_back(std::max<CCoord>(0, width));
        }
        if (getStyle() & kDrawHeader)
            headerHeight_ = std::max<CCoord>(0, delegate_->dbGetHeaderHeight(this));
    }
    // Every column and row brings its line along: widths 100 and 50 with a line of 1 make 152, and
    // ten rows of height 20 make 210.
    CCoord contentWidth = 0;
    for (CCoord w : columnWidths_)
        contentWidth += w + lineWidth_;
    const CCoord step = rowHeight_ + lineWidth_;
    const CRect content(0, 0, contentWidth, rows_ * step);
    if (step > 0)
        setWheelStep(3 * step);

    // Rows are remembered by index, not by what they show: if the delegate inserts a row above,
    // the same numbers stay selected.
    std::vector<int32_t> kept;
    if (rememberSelection)
        for (int32_t r : selection_)
            if (r < rows_)
                kept.push_back(r);
    // rows_ and the view's size must be up to date before setSelection, which checks rows against
    // the one and repaints through the other. The delegate hears of it only if the selection
    // really changes.
    view_->setViewSize(content, false);
    view_->setMouseableArea(content);
    setContainerSize(content, true);
    setSelection(std::move(kept));
    if (anchorRow_ >= rows_)
        anchorRow_ = kNoSelection;
    invalid();
}

CCoord CDataBrowser::getTopInset() const { return headerHeight_; }

void CDataBrowser::layout() {
    CScrollView::layout();
    // The header is null until the constructor has made it; a layout before that has nothing to
    // place.
    if (!header_)
        return;
    const CRect client = getVisibleClientRect();
    // getTopInset reserves headerHeight_ above the client area, and the header fills exactly that
    // strip.
    header_->setViewSize(CRect(client.left, client.top - headerHeight_, client.right, client.top), false);
    header_->setMouseableArea(header_->getViewSize());
    header_->setVisible(headerHeight_ > 0);
}

// The header's columns depend on the scroll offset but its view does not move, so it has to be
// repainted.
void CDataBrowser::scrollOffsetChanged() {
    if (header_ && headerHeight_ > 0)
        header_->invalid();
}

// An index past the last column gives the full content width.
CCoord CDataBrowser::columnLeft(int32_t column) const {
    CCoord x = 0;
    for (int32_t c = 0; c < column && c < int32_t(columnWidths_.size()); ++c)
        x += columnWidths_[size_t(c)] + lineWidth_;
    return x;
}

CDataBrowser::Cell CDataBrowser::getCellAt(const CPoint& where) const {
    const CCoord step = rowHeight_ + lineWidth_;
    if (rows_ <= 0 || step <= 0 || where.y < 0 || where.x < 0)
        return {};
    const int32_t row = int32_t(std::floor(where.y / step));
    if (row >= rows_)
        return {};
    CCoord left = 0;
    for (int32_t c = 0; c < getNumColumns(); ++c) {
        const CCoord right = left + columnWidths_[size_t(c)] + lineWidth_;
        if (where.x < right)
            return {row, c};
        left = right;
    }
    return {};
}

// Leaves out the line after the cell, unlike getCellAt. The row is not compared with rows_, so a
// row past the end gets the rectangle it would have.
CRect CDataBrowser::getCellBounds(const Cell& cell) const {
    if (!cell.isValid() || cell.column >= getNumColumns())
        return {};
    const CCoord top = cell.row * (rowHeight_ + lineWidth_);
    const CCoord left = columnLeft(cell.column);
    return CRect(left, top, left + columnWidths_[size_t(cell.column)], top + rowHeight_);
}

// With scroll offset (0, -40), client corner (1, 20) and browser corner (10, 10), content point
// (5, 50) becomes (16, 40).
CPoint CDataBrowser::contentToParent(const CPoint& p) const {
    return p + getScrollOffset() + getVisibleClientRect().getTopLeft() + getViewSize().getTopLeft();
}

CPoint CDataBrowser::parentToContent(const CPoint& p) const {
    return p - getScrollOffset() - getVisibleClientRect().getTopLeft() - getViewSize().getTopLeft();
}

void CDataBrowser::invalidateRow(int32_t row) {
    if (row < 0 || row >= rows_)
        return;
    CRect r = getCellBounds({row, 0});
    // Column 0 supplies the height; the width is stretched over the whole content so that every
    // column is repainted.
    r.left = 0;
    r.right = view_->getViewSize().getWidth();
    view_->invalidRect(r);
}

void CDataBrowser::invalidateCell(const Cell& cell) {
    const CRect r = getCellBounds(cell);
    if (!r.isEmpty())
        view_->invalidRect(r);
}

void CDataBrowser::makeRowVisible(int32_t row) {
    if (row < 0 || row >= rows_)
        return;
    CRect r = getCellBounds({row, 0});
    // Only the vertical position matters: an empty span at the left edge keeps the
    // sideways scrolling as it is.
    r.left = r.right = 0;
    // Converts from content to scrolled coordinates: a row at 210 with offset -100 is seen at 110.
    r.top += getScrollOffset().y;
    r.bottom += getScrollOffset().y;
    makeRectVisible(r);
}

// The binary search relies on selection_ being ascending, which setSelection ensures.
bool CDataBrowser::isRowSelected(int32_t row) const {
    return std::binary_search(selection_.begin(), selection_.end(), row);
}

// Sorts the rows and drops duplicates and rows that do not exist: of {5, 2, 5, -1} in a table of
// ten rows {2, 5} remains, and a single-selection browser keeps just the lowest, 2.
void CDataBrowser::setSelection(std::vector<int32_t> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int32_t r) { return r < 0 || r >= rows_; }), rows.end());
    if (!(getStyle() & kMultiSelectionStyle) && rows.size() > 1)
        rows.resize(1);
    // An unchanged selection ends here, so a delegate that sets the same rows again from
    // dbSelectionChanged does not recurse.
    if (rows == selection_)
        return;
    // The old rows are repainted before they are replaced and the new ones after, so both lose or
    // gain their highlight.
    for (int32_t r : selection_)
        invalidateRow(r);
    selection_ = std::move(rows);
    for (int32_t r : selection_)
        invalidateRow(r);
    if (delegate_)
        delegate_->dbSelectionChanged(this);
}

void CDataBrowser::setSelectedRow(int32_t row, bool makeVisible) {
    setSelection(row >= 0 ? std::vector<int32_t>{row} : std::vector<int32_t>{});
    // A row that does not exist was dropped by setSelection, which clears the anchor too. The
    // delegate has been notified by now, so during that call it still works with the previous
    // anchor.
    anchorRow_ = isRowSelected(row) ? row : kNoSelection;
    if (makeVisible)
        makeRowVisible(row);
}

void CDataBrowser::selectRow(int32_t row) {
    if (!(getStyle() & kMultiSelectionStyle)) {
        setSelectedRow(row);
        return;
    }
    // A row that is already selected does no harm, as setSelection removes the duplicate.
    std::vector<int32_t> rows = selection_;
    rows.push_back(row);
    setSelection(std::move(rows));
}

void CDataBrowser::unselectRow(int32_t row) {
    std::vector<int32_t> rows = selection_;
    rows.erase(std::remove(rows.begin(), rows.end(), row), rows.end());
    setSelection(std::move(rows));
}

void CDataBrowser::unselectAll() {
    anchorRow_ = kNoSelection;
    setSelection({});
}

void CDataBrowser::selectByClick(int32_t row, const CButtonState& buttons) {
    const bool multi = (getStyle() & kMultiSelectionStyle) != 0;
    if (multi && (buttons & (kControl | kApple))) {
        if (isRowSelected(row))
            unselectRow(row);
        else
            selectRow(row);
        // The clicked row becomes the anchor even when the click has just unselected it.
        anchorRow_ = row;
    } else if (multi && (buttons & kShift)) {
        // The anchor stays put while the range changes: with anchor 3, a Shift click on 6 selects
        // 3 to 6, and a further one on 1 selects 1 to 3. Without an anchor the clicked row serves
        // as one.
        const int32_t anchor = anchorRow_ >= 0 ? anchorRow_ : row;
        std::vector<int32_t> rows;
        for (int32_t r = std::min(anchor, row); r <= std::max(anchor, row); ++r)
            rows.push_back(r);
        setSelection(std::move(rows));
        anchorRow_ = anchor;
    } else {
        setSelectedRow(row);
    }
}

// Called from the rows' drawing; the delegate is not asked for a colour while neither scrollbar is
// visible.
void CDataBrowser::applyScrollbarColor() {
    CScrollbar* bars[] = {getVerticalScrollbar(), getHorizontalScrollbar()};
    const bool shown = std::any_of(std::begin(bars), std::end(bars), [](CScrollbar* b) { return b && b->isVisible(); });
    CColor color;
    if (!shown || !delegate_ || !delegate_->dbGetScrollbarScrollerColor(color, this))
        return;
    for (CScrollbar* bar : bars)
        if (bar)
            bar->setScrollerColor(color);
}

// The delegate sees each key first, and any answer but -1 ends the handling. Otherwise navigation
// keys select one row, and -1 tells the caller that the key was not used.
int32_t CDataBrowser::onKeyDown(VstKeyCode& keyCode) {
    SharedPointer<CView> keep(this);
    if (delegate_)
        if (const int32_t r = delegate_->dbOnKeyDown(keyCode, this); r != -1)
            return r;
    if (rows_ <= 0)
        return -1;
    // Without an anchor the lowest selected row is the starting point, or -1 when nothing is
    // selected.
    const int32_t current = anchorRow_ >= 0 ? anchorRow_ : getSelectedRow();
    const CCoord step = rowHeight_ + lineWidth_;
    // Counts whole visible rows, at least one: a height of 100 with step 21 pages by 4.
    const int32_t page = step > 0 ? std::max(1, int32_t(getVisibleClientRect().getHeight() / step)) : 1;
    int32_t row = 0;
    switch (keyCode.virt) {
        case VKEY_UP: row = current <= 0 ? 0 : current - 1; break;
        // With nothing selected Down goes to row 0, whereas Page Down below counts a full page
        // from row 0.
        case VKEY_DOWN: row = current < 0 ? 0 : std::min(current + 1, rows_ - 1); break;
        case VKEY_HOME: row = 0; break;
        case VKEY_END: row = rows_ - 1; break;
        case VKEY_PAGEUP: row = std::max(0, current - page); break;
        case VKEY_PAGEDOWN: row = std::min(rows_ - 1, std::max(current, 0) + page); break;
        default: return -1;
    }
    // Replaces a multiple selection with this one row and moves the anchor to it, so the next key
    // continues from here.
    setSelectedRow(row, true);
    return 1;
}

} // namespace vstgui
