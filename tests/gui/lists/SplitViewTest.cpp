#include "gui/GuiTestSupport.h"

#include "platform/gui/lists/CSplitView.h"

#include <gtest/gtest.h>

using namespace vstgui;
using namespace guitest;

namespace {

// A list beside an optional side pane, as the browser shows its history: the last pane
// fills up to the far edge, and narrowing the first moves the second at the next draw.
TEST(SplitView, PanesFollowEachOtherAndTheLastFillsTheRest) {
    EventLog log;
    OffscreenFrame f(700, 400);
    auto* split = new CSplitView(CRect(10, 20, 637, 365), CSplitView::kHorizontal, 0);
    f.frame->addView(split);
    auto* list = new ProbeView(CRect(6, 2, 635, 345), "list", &log);
    auto* side = new ProbeView(CRect(0, 2, 210, 344), "side", &log, kBlueCColor);
    split->addView(list);
    f.render();
    EXPECT_EQ(list->getViewSize(), CRect(0, 2, 627, 345));

    split->addView(side);
    list->setViewSize(CRect(list->getViewSize()).setWidth(list->getWidth() - 212));
    f.render();
    EXPECT_EQ(list->getViewSize(), CRect(0, 2, 415, 345));
    EXPECT_EQ(side->getViewSize(), CRect(415, 2, 627, 344));
    EXPECT_EQ(f.pixel(10 + 420, 20 + 100), kBlueCColor);

    split->removeView(side, false); // handed back to the test, which lets it go below
    list->setViewSize(CRect(list->getViewSize()).setWidth(list->getWidth() + 212));
    split->layoutViews();
    EXPECT_EQ(list->getViewSize(), CRect(0, 2, 627, 345));
    side->forget();
}

TEST(SplitView, DraggingASeparatorMovesTheBorderWithinLimits) {
    EventLog log;
    OffscreenFrame f(400, 200);
    auto* split = new CSplitView(CRect(0, 0, 300, 100), CSplitView::kHorizontal, 10);
    f.frame->addView(split);
    auto* a = new ProbeView(CRect(0, 0, 100, 100), "a", &log);
    auto* b = new ProbeView(CRect(0, 0, 100, 100), "b", &log);
    split->addView(a);
    split->addView(b);
    split->layoutViews();
    ASSERT_EQ(b->getViewSize(), CRect(110, 0, 300, 100));
    const struct {
        CCoord to;
        CCoord aWidth;
    } cases[] = {{150, 145}, {0, 20}, {299, 270}};
    for (const auto& c : cases) {
        split->layoutViews();
        const CCoord from = a->getViewSize().right + 5;
        f.frame->platformOnMouseDown(CPoint(from, 50), kLButton);
        f.frame->platformOnMouseMoved(CPoint(c.to, 50), kLButton);
        f.frame->platformOnMouseUp(CPoint(c.to, 50), kLButton);
        EXPECT_EQ(a->getWidth(), c.aWidth) << c.to;
        EXPECT_EQ(b->getViewSize().left, c.aWidth + 10) << c.to;
        EXPECT_EQ(b->getViewSize().right, 300) << c.to;
    }
    for (const auto& line : log.lines) // the panes saw none of the presses
        EXPECT_NE(line.rfind("down", 0), 0u) << line;
}

} // namespace
