/*
 * Checks a data browser's layout, selection, keys, scrolling and drawing against a delegate whose
 * sizes and answers each test can change. GridDelegate supplies the rows and columns, logs the
 * calls it gets and paints cells in colours that encode their position, so a rendered pixel can be
 * read back as a row. The Browser fixture joins that delegate to an offscreen frame, sends input
 * in frame coordinates and reads the result from the browser, the log or the pixels. Delegate
 * values are set before make, or followed by recalculateLayout when they change later.
 */
#include "gui/GuiTestSupport.h"

#include "platform/gui/lists/CDataBrowser.h"

#include <gtest/gtest.h>

using namespace vstgui;
using namespace guitest;

namespace {

using Lines = std::vector<std::string>;
using Rows = std::vector<int32_t>;

// Fills every cell with a colour that names it: red = row * 8, blue = 100 + column * 50.
struct GridDelegate : IDataBrowserDelegate {
    // With these defaults a row takes 11 pixels, 10 for the cell and 1 for the line below it, so
    // 30 rows make a content height of 330. Most expected numbers below come from that.
    int32_t rows = 30;
    int32_t columns = 1;
    CCoord rowHeight = 10;
    CCoord columnWidth = 50;
    CCoord lineWidth = 1;
    // Not handled leaves the press to the browser, which then does its own selecting. A test that
    // wants the delegate to take the press changes this.
    CMouseEventResult downResult = kMouseEventNotHandled;
    // With -1 the browser acts on the key itself; another value, such as 3, goes back to the
    // frame's caller and the selection stays put.
    int32_t keyResult = -1;
    bool giveScrollerColor = false;
    // Keeps counting over several renders, so a test sets it back to 0 before the drawing it wants
    // to measure.
    int32_t cellsDrawn = 0;
    Lines log;

    int32_t dbGetNumRows(CDataBrowser*) override { return rows; }
    int32_t dbGetNumColumns(CDataBrowser*) override { return columns; }
    CCoord dbGetCurrentColumnWidth(int32_t, CDataBrowser*) override { return columnWidth; }
    CCoord dbGetRowHeight(CDataBrowser*) override { return rowHeight; }
    bool dbGetLineWidthAndColor(CCoord& width, CColor& color, CDataBrowser*) override {
        width = lineWidth;
        color = CColor(0, 255, 0);
        return true;
    }
    bool dbGetScrollbarScrollerColor(CColor& color, CDataBrowser*) override {
        color = CColor(126, 133, 146);
        // The colour is filled in either way; the return value tells the browser whether to use
        // it.
        return giveScrollerColor;
    }
    void dbDrawCell(CDrawContext* c, const CRect& r, int32_t row, int32_t column, int32_t, CDataBrowser*) override {
        ++cellsDrawn;
        // Row 29 gives red 232 and column 2 gives blue 200. Both values wrap at 256, so the
        // colours name a cell without doubt up to row 31 and column 3; the test with 100 columns
        // counts cells instead of reading colours.
        c->setFillColor(CColor(uint8_t(row * 8), 0, uint8_t(100 + column * 50)));
        c->drawRect(r, kDrawFilled);
    }
    CMouseEventResult dbOnMouseDown(const CPoint& p, const CButtonState& b, int32_t row, int32_t column,
                                    CDataBrowser*) override {
        log.push_back("down " + std::to_string(row) + "," + std::to_string(column) + " at " +
                      std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + (b.isDoubleClick() ? " double" : ""));
        return downResult;
    }
    CMouseEventResult dbOnMouseMoved(const CPoint&, const CButtonState&, int32_t row, int32_t, CDataBrowser*) override {
        log.push_back("moved " + std::to_string(row));
        return kMouseEventHandled;
    }
    CMouseEventResult dbOnMouseUp(const CPoint&, const CButtonState&, int32_t row, int32_t, CDataBrowser*) override {
        log.push_back("up " + std::to_string(row));
        return kMouseEventHandled;
    }
    void dbSelectionChanged(CDataBrowser*) override { log.push_back("selection"); }
    int32_t dbOnKeyDown(const VstKeyCode&, CDataBrowser*) override { return keyResult; }
};

// A browser at (10, 10), 100 x 100, without a frame, with a 10-pixel vertical scroll bar.
class Browser : public ::testing::Test {
protected:
    GridDelegate d; // declared first so it outlives the browser the frame removes
    OffscreenFrame f{300, 200};
    // Owned by the frame once make has added it. Null until then, which is how the table tests
    // know on their first round that there is no earlier browser to remove.
    CDataBrowser* b = nullptr;

    // Does not take away an earlier browser; a test that calls it in a loop removes the old one
    // first, or two would share the same place and delegate. The final 10 is the scroll bar width,
    // which is why a client area of 100 shrinks to 90.
    void make(int32_t style = CScrollView::kVerticalScrollbar | CScrollView::kDontDrawFrame) {
        b = new CDataBrowser(CRect(10, 10, 110, 110), &d, style, 10);
        f.frame->addView(b);
    }
    void click(CPoint p, int32_t buttons = kLButton) {
        f.frame->platformOnMouseDown(p, buttons);
        f.frame->platformOnMouseUp(p, buttons);
    }
    int32_t key(unsigned char virt) {
        VstKeyCode k;
        k.virt = virt;
        return f.frame->platformOnKeyDown(k);
    }
    // The row drawn at a frame point, or -1 when no cell is drawn there.
    int32_t rowAt(int x, int y) {
        f.render();
        const CColor c = f.pixel(x, y);
        // Red 24 gives row 3. The line colour has no blue, so a gap gives -1. The scroller colour
        // set by the delegate has blue 146 and would pass for a row, so points are chosen clear of
        // the bar.
        return c.blue >= 100 ? c.red / 8 : -1;
    }
};

TEST_F(Browser, CellsFollowRowHeightColumnWidthsAndLineGaps) {
    d.columns = 3;
    d.columnWidth = 20;
    make(CScrollView::kDontDrawFrame);
    ASSERT_EQ(b->getNumRows(), 30);
    ASSERT_EQ(b->getNumColumns(), 3);
    // Three columns of 20 + 1 make 63, thirty rows of 10 + 1 make 330. The line after the last
    // cell counts too.
    EXPECT_EQ(b->getContainerSize(), CRect(0, 0, 63, 330));
    const struct {
        CPoint p;
        int32_t row, column;
    } cases[] = {
        {{0, 0}, 0, 0},     {{19.5, 9.5}, 0, 0}, {{20, 10}, 0, 0}, // the line after a cell belongs to it
        {{21, 11}, 1, 1},   {{62, 329}, 29, 2},  {{63, 5}, -1, -1}, {{5, 330}, -1, -1},
        {{-1, 5}, -1, -1},
    };
    // A cell's share includes its line, so column = x / 21 and row = y / 11: (62, 329) gives
    // column 2 and row 29, while x = 63 or y = 330 is already past the end and gives -1 for both.
    for (const auto& c : cases) {
        const auto cell = b->getCellAt(c.p);
        EXPECT_EQ(cell.row, c.row) << c.p.x << "," << c.p.y;
        EXPECT_EQ(cell.column, c.column) << c.p.x << "," << c.p.y;
    }
    // Unlike the hit test, the bounds leave the line out: left 1 * 21, top 2 * 11, then 20 wide
    // and 10 high.
    EXPECT_EQ(b->getCellBounds({2, 1}), CRect(21, 22, 41, 32));
    // Drawn where the bounds say, with the line colour in the gaps.
    EXPECT_EQ(rowAt(10 + 21, 10 + 22), 2);
    f.render();
    EXPECT_EQ(f.pixel(10 + 42, 10 + 25).blue, 200); // column 2 starts after column 1's line
}

TEST_F(Browser, ClicksSelectRowsAndMultiSelectionTogglesAndExtends) {
    const struct {
        const char* name;
        int32_t style;
        std::vector<std::pair<int32_t, int32_t>> clicks; // (row, buttons)
        Rows expected;
    } cases[] = {
        {"single: a click selects", 0, {{3, kLButton}}, {3}},
        {"single: Ctrl does not add", 0, {{3, kLButton}, {5, kLButton | kControl}}, {5}},
        {"multi: Ctrl adds and removes", CDataBrowser::kMultiSelectionStyle,
         {{1, kLButton}, {4, kLButton | kControl}, {6, kLButton | kControl}, {4, kLButton | kControl}}, {1, 6}},
        {"multi: Shift extends from the anchor", CDataBrowser::kMultiSelectionStyle,
         {{2, kLButton}, {5, kLButton | kShift}}, {2, 3, 4, 5}},
        {"multi: a second Shift replaces the range", CDataBrowser::kMultiSelectionStyle,
         {{4, kLButton}, {7, kLButton | kShift}, {2, kLButton | kShift}}, {2, 3, 4}},
        {"right button leaves the selection", 0, {{2, kLButton}, {5, kRButton}}, {2}},
    };
    // In the last Shift case the anchor stays at row 4 through both Shift clicks. The first spans
    // 4 to 7 and the second 2 to 4, so rows 5 to 7 drop out again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (b)
            f.frame->removeView(b);
        make(CScrollView::kVerticalScrollbar | CScrollView::kDontDrawFrame | c.style);
        for (const auto& [row, buttons] : c.clicks)
            click(CPoint(20, 10 + row * 11 + 5), buttons);
        EXPECT_EQ(b->getSelection(), c.expected);
    }
}

TEST_F(Browser, DelegateTakesPressesAndGetsMovesAndReleaseWhenItAsks) {
    make();
    d.downResult = kMouseEventHandled;
    // Frame y is 10 + 22 + 3 = 35. Less the browser's top of 10 that is 25 in the content, which
    // falls in row 2 and shows up in the log as "10,25".
    f.frame->platformOnMouseDown(CPoint(20, 10 + 2 * 11 + 3), kLButton | kDoubleClick);
    f.frame->platformOnMouseMoved(CPoint(20, 10 + 4 * 11 + 3), kLButton);
    f.frame->platformOnMouseUp(CPoint(20, 10 + 4 * 11 + 3), kLButton);
    // The press point is in content coordinates; the browser leaves the selection alone.
    EXPECT_EQ(d.log, (Lines{"down 2,0 at 10,25 double", "moved 4", "up 4"}));
    EXPECT_EQ(b->getSelectedRow(), CDataBrowser::kNoSelection);

    d.log.clear();
    // This answer also takes the press but declines the rest of the gesture, so the move and the
    // release must leave no entry in the log.
    d.downResult = kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    f.frame->platformOnMouseDown(CPoint(20, 15), kLButton);
    f.frame->platformOnMouseMoved(CPoint(20, 40), kLButton);
    f.frame->platformOnMouseUp(CPoint(20, 40), kLButton);
    EXPECT_EQ(d.log, (Lines{"down 0,0 at 10,5"}));
}

TEST_F(Browser, KeysMoveTheSelectionUnlessTheDelegateAnswers) {
    make();
    // From -1, no selection, both arrows go to row 0. At either end the row stays but the key
    // still counts as used, answer 1. Page down goes from 0 to 9 because nine whole rows of 11 fit
    // into 100 pixels; page up from 3 stops at 0. Return and Left are left unused and give -1.
    const struct {
        int32_t from;
        unsigned char virt;
        int32_t to;
        int32_t result;
    } cases[] = {
        {-1, VKEY_DOWN, 0, 1},  {-1, VKEY_UP, 0, 1},     {5, VKEY_DOWN, 6, 1},     {5, VKEY_UP, 4, 1},
        {0, VKEY_UP, 0, 1},     {29, VKEY_DOWN, 29, 1},  {5, VKEY_HOME, 0, 1},     {5, VKEY_END, 29, 1},
        {0, VKEY_PAGEDOWN, 9, 1}, {3, VKEY_PAGEUP, 0, 1}, {5, VKEY_RETURN, 5, -1}, {5, VKEY_LEFT, 5, -1},
    };
    // Keys reach the browser through the frame's focus, so this click has to come before the key
    // presses.
    click(CPoint(20, 15)); // the browser takes the focus
    ASSERT_EQ(f.frame->getFocusView(), b);
    for (const auto& c : cases) {
        b->setSelectedRow(c.from);
        EXPECT_EQ(key(c.virt), c.result) << int(c.virt) << " from " << c.from;
        EXPECT_EQ(b->getSelectedRow(), c.to) << int(c.virt) << " from " << c.from;
    }
    // A delegate's own answer reaches the frame's caller and the selection stays.
    d.keyResult = 3;
    b->setSelectedRow(4);
    EXPECT_EQ(key(VKEY_DOWN), 3);
    EXPECT_EQ(b->getSelectedRow(), 4);
}

TEST_F(Browser, KeyboardSelectionScrollsTheRowIntoView) {
    make();
    click(CPoint(20, 15));
    EXPECT_EQ(rowAt(30, 12), 0);
    key(VKEY_END);
    // Row 29 starts at 319 and its cell ends at 329, which puts the offset at -229. The line below
    // the last row is not scrolled into view.
    EXPECT_EQ(b->getScrollOffset(), CPoint(0, -(29 * 11 + 10 - 100)));
    EXPECT_EQ(rowAt(30, 108), 29);
    key(VKEY_HOME);
    EXPECT_EQ(b->getScrollOffset(), CPoint(0, 0));
    // One row down from the bottom edge scrolls by just that row.
    b->setSelectedRow(8, true);
    // Row 8 covers 88 to 98 and fits into the 100 visible pixels, so nothing moves yet.
    EXPECT_EQ(b->getScrollOffset(), CPoint(0, 0));
    key(VKEY_DOWN);
    EXPECT_EQ(b->getSelectedRow(), 9);
    // Row 9 ends at 99 + 10 = 109, nine pixels below the visible area, so the offset becomes -9.
    EXPECT_EQ(b->getScrollOffset().y, -(10 * 11 - 11 - 100 + 10));
}

TEST_F(Browser, WheelAndScrollbarMoveTheRows) {
    make();
    CScrollbar* bar = b->getVerticalScrollbar();
    ASSERT_TRUE(bar && bar->isVisible());
    EXPECT_EQ(b->getHorizontalScrollbar(), nullptr);
    // One wheel step down scrolls three rows.
    f.frame->platformOnMouseWheel(CPoint(30, 50), kMouseWheelAxisY, -1.f, 0);
    EXPECT_EQ(b->getScrollOffset().y, -33);
    EXPECT_EQ(rowAt(30, 11), 3);
    // The range is the content height less the visible height, 330 - 100 = 230, of which 33 are
    // scrolled.
    EXPECT_FLOAT_EQ(bar->getValue(), 33.f / 230.f);
    // Dragging the scroller to the end of the track shows the last row.
    const CRect scroller = bar->getScrollerRect();
    // The scroller's rectangle is relative to the browser, so the browser's position of 10 is
    // added to get a frame point.
    CPoint grab(10 + scroller.getCenter().x, 10 + scroller.getCenter().y);
    f.frame->platformOnMouseDown(grab, kLButton);
    // Goes far past the end of the track on purpose; the value must stop at 1.
    f.frame->platformOnMouseMoved(CPoint(grab.x, grab.y + 200), kLButton);
    f.frame->platformOnMouseUp(CPoint(grab.x, grab.y + 200), kLButton);
    EXPECT_FLOAT_EQ(bar->getValue(), 1.f);
    EXPECT_EQ(rowAt(30, 108), 29);
    // A click on the track above the scroller goes one page back; setting the value moves the rows too.
    click(CPoint(10 + 95, 12));
    // The drag left the offset at -230, and one page of 100 back gives -130.
    EXPECT_EQ(b->getScrollOffset().y, -130);
    bar->setValue(0);
    EXPECT_EQ(b->getScrollOffset().y, 0);
    EXPECT_EQ(rowAt(30, 11), 0);
}

TEST_F(Browser, AutoHiddenBarsShowOnlyWhatCanScroll) {
    const int32_t both = CScrollView::kVerticalScrollbar | CScrollView::kHorizontalScrollbar |
                         CScrollView::kDontDrawFrame | CScrollView::kAutoHideScrollbars;
    // A bar's 10 pixels come off the client rectangle, on the right for the vertical bar and at
    // the bottom for the horizontal one. In the tall case 330 exceeds 100 while the width of 51
    // still fits into 90. With a frame the client starts at 1 and ends at 99, or at 89 beside the
    // bar.
    const struct {
        const char* name;
        int32_t rows;
        CCoord columnWidth;
        int32_t style;
        bool vertical, horizontal;
        CRect client;
    } cases[] = {
        {"fits", 5, 50, both, false, false, CRect(0, 0, 100, 100)},
        {"tall", 30, 50, both, true, false, CRect(0, 0, 90, 100)},
        {"wide", 5, 150, both, false, true, CRect(0, 0, 100, 90)},
        // 9 rows fit 100 pixels but not the 90 left over by the horizontal bar.
        {"wide takes the room the rows needed", 9, 150, both, true, true, CRect(0, 0, 90, 90)},
        {"overlay bars take no room", 30, 50, both | CScrollView::kOverlayScrollbars, true, false,
         CRect(0, 0, 100, 100)},
        {"bars without autohide always show", 5, 50, both & ~CScrollView::kAutoHideScrollbars, true, true,
         CRect(0, 0, 90, 90)},
        {"a frame insets by one", 5, 50, CScrollView::kVerticalScrollbar, true, false, CRect(1, 1, 89, 99)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (b)
            f.frame->removeView(b);
        d.rows = c.rows;
        d.columnWidth = c.columnWidth;
        make(c.style);
        // A bar the style does not ask for is a null pointer, as in the last case, so the pointer
        // is tested before isVisible is called.
        EXPECT_EQ(b->getVerticalScrollbar() && b->getVerticalScrollbar()->isVisible(), c.vertical);
        EXPECT_EQ(b->getHorizontalScrollbar() && b->getHorizontalScrollbar()->isVisible(), c.horizontal);
        EXPECT_EQ(b->getVisibleClientRect(), c.client);
    }
}

// A list scrolled sideways by code: the rectangle is given in visible-area coordinates,
// content position plus the scroll offset, as the preset grid computes it.
TEST_F(Browser, MakeRectVisibleTakesVisibleAreaCoordinates) {
    d.rows = 5;
    d.columns = 10;
    d.columnWidth = 40;
    make(CScrollView::kVerticalScrollbar | CScrollView::kDontDrawFrame | CScrollView::kAutoHideScrollbars);
    EXPECT_EQ(b->getHorizontalScrollbar(), nullptr);
    auto showColumn = [&](int32_t column) {
        const CCoord x = column * 41;
        // Read afresh on each call, because the call before may have moved the content.
        const CPoint offset = b->getScrollOffset();
        b->makeRectVisible(CRect(x + offset.x, 0, x + 41 + offset.x, b->getContainerSize().getHeight()));
    };
    showColumn(5);
    // Columns are 41 wide with their line. Column 5 ends at 6 * 41 = 246, so 146 pixels have to go
    // to bring its right edge to the edge of the 100 visible ones.
    EXPECT_EQ(b->getScrollOffset().x, -(6 * 41 - 100));
    showColumn(7);
    EXPECT_EQ(b->getScrollOffset().x, -(8 * 41 - 100));
    showColumn(6); // already visible: nothing moves
    // At -228 the visible part runs from 228 to 328, and column 6 covers 246 to 287.
    EXPECT_EQ(b->getScrollOffset().x, -(8 * 41 - 100));
    showColumn(1);
    // Coming from the right, the column's left edge is what gets aligned: column 1 starts at 41.
    EXPECT_EQ(b->getScrollOffset().x, -41);
    // With no room up or down, the wheel scrolls sideways (a step is three rows).
    f.frame->platformOnMouseWheel(CPoint(30, 30), kMouseWheelAxisY, 1.f, 0);
    EXPECT_EQ(b->getScrollOffset().x, -41 + 33);
    f.frame->platformOnMouseWheel(CPoint(30, 30), kMouseWheelAxisX, 1.f, 0);
    // The same positive step moves the other way on the horizontal axis: up on the wheel went from
    // -41 to -8, and this returns to -41.
    EXPECT_EQ(b->getScrollOffset().x, -41);
}

TEST_F(Browser, RecalculatingKeepsOrDropsTheSelection) {
    make(CScrollView::kVerticalScrollbar | CDataBrowser::kMultiSelectionStyle);
    const struct {
        bool remember;
        int32_t rows;
        Rows expected;
    } cases[] = {{true, 30, {2, 8, 20}}, {true, 10, {2, 8}}, {false, 30, {}}};
    for (const auto& c : cases) {
        d.rows = 30;
        // Starts each round with 30 rows and an empty selection, so rows left selected by the
        // round before cannot leak into this one.
        b->recalculateLayout(false);
        for (int32_t r : {2, 8, 20})
            b->selectRow(r);
        d.rows = c.rows;
        // Selecting the three rows may have logged notices of its own; just those of the
        // recalculation below should count.
        d.log.clear();
        b->recalculateLayout(c.remember);
        EXPECT_EQ(b->getSelection(), c.expected) << c.remember << " " << c.rows;
        // The delegate hears of a change once, however many rows went: losing row 20 alone and
        // losing all three both log a single entry. When the three rows survive, nothing is
        // logged.
        EXPECT_EQ(d.log, c.expected.size() == 3 ? Lines{} : Lines{"selection"});
    }
}

TEST_F(Browser, DelegateColoursTheScrollerWhileABarShows) {
    d.giveScrollerColor = true;
    // Five rows need 55 pixels, so the bar hides itself.
    d.rows = 5;
    make(CScrollView::kVerticalScrollbar | CScrollView::kAutoHideScrollbars);
    f.render();
    const CColor initial = b->getVerticalScrollbar()->getScrollerColor();
    EXPECT_NE(initial, CColor(126, 133, 146)); // hidden bar: left alone
    d.rows = 30;
    b->recalculateLayout(true);
    f.render();
    EXPECT_EQ(b->getVerticalScrollbar()->getScrollerColor(), CColor(126, 133, 146));
}

// A list of thousands of cells draws those it shows, after a scroll only those too.
TEST_F(Browser, OnlyTheCellsShownAreDrawn) {
    d.rows = 20;
    d.columns = 100;
    // Rows of 4 + 1 make 20 rows exactly 100 pixels high, and columns of 30 + 1 let the fourth
    // begin at 93.
    d.rowHeight = 4;
    d.columnWidth = 30;
    make(CScrollView::kHorizontalScrollbar | CScrollView::kDontDrawFrame);
    f.target()->render(true);
    // 100 x 100 pixels show 4 columns (the fourth in part) of 20 rows.
    EXPECT_LE(d.cellsDrawn, 4 * 20);
    d.cellsDrawn = 0;
    // Fifty whole columns of 31, so column 50 starts at the left edge and again no more than four
    // can show.
    b->setScrollOffset(CPoint(-31 * 50, 0));
    f.render();
    EXPECT_GT(d.cellsDrawn, 0);
    EXPECT_LE(d.cellsDrawn, 4 * 20);
}

TEST_F(Browser, RowLinesFillTheGapsBetweenRows) {
    // Row 0 covers 0 to 9, the gap takes 10 and 11, and row 1 starts at 12.
    d.lineWidth = 2;
    make(CScrollView::kDontDrawFrame | CDataBrowser::kDrawRowLines);
    f.render();
    EXPECT_EQ(f.pixel(30, 10 + 10), CColor(0, 255, 0));
    EXPECT_EQ(f.pixel(30, 10 + 11), CColor(0, 255, 0));
    EXPECT_EQ(rowAt(30, 10 + 12), 1);
}

// A reference-counted delegate lives until the browser that holds it goes.
TEST(BrowserDelegate, CountedDelegateOutlivesItsOwnerReference) {
    struct Counted : CBaseObject, GridDelegate {
        explicit Counted(bool* gone) : gone_(gone) {}
        ~Counted() override { *gone_ = true; }
        bool* gone_;
    };
    // Declared before the frame, since the delegate's destructor writes to it through a pointer.
    bool gone = false;
    OffscreenFrame f;
    auto* delegate = new Counted(&gone);
    auto* browser = new CDataBrowser(CRect(0, 0, 50, 50), delegate);
    f.frame->addView(browser);
    // Gives up the test's own reference. The browser's reference keeps the object alive, and
    // removing the browser below lets it go.
    delegate->forget();
    EXPECT_FALSE(gone);
    f.frame->removeView(browser);
    EXPECT_TRUE(gone);
}

} // namespace
