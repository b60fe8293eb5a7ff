/*
 * Lays panes out in a row or column and lets a separator drag trade space between two neighbours.
 * layoutViews packs the panes from their current extents, so those sizes are themselves the layout
 * state and a drag only has to rewrite two of them. A press that hits a separator records its
 * index and both extents; moves work from that record until release or cancel resets dragging_ to
 * -1. While no drag runs, moves and releases go to the container.
 */
#include "platform/gui/lists/CSplitView.h"

#include <algorithm>

namespace vstgui {

CSplitView::CSplitView(const CRect& size, Style style, CCoord separatorWidth)
    : CViewContainer(size), style_(style), separatorWidth_(std::max<CCoord>(0, separatorWidth)) {}

void CSplitView::setSeparatorWidth(CCoord width) {
    separatorWidth_ = std::max<CCoord>(0, width);
    layoutViews();
}

CRect CSplitView::place(const CRect& r, CCoord s, CCoord e) const {
    CRect placed = r;
    if (style_ == kHorizontal) {
        placed.left = s;
        placed.right = s + e;
    } else {
        placed.top = s;
        placed.bottom = s + e;
    }
    return placed;
}

void CSplitView::layoutViews() {
    const CCoord total = extent(CRect(getViewSize()).originize());
    CCoord pos = 0;
    bool moved = false;
    const uint32_t n = getNbViews();
    for (uint32_t i = 0; i < n; ++i) {
        CView* v = getView(i);
        CCoord e = extent(v->getViewSize());
        // The last pane takes what is left: in a width of 300 with separators of 10, panes of 100,
        // 100 and 50 start at 0, 110 and 220, and the last becomes 80 wide. With nothing left it
        // keeps its own extent.
        if (i + 1 == n && total - pos > 0)
            e = total - pos;
        const CRect r = place(v->getViewSize(), pos, e);
        // Panes already in place are skipped, so the layout that runs before each draw requests no
        // further redraw once nothing moves.
        if (r != v->getViewSize()) {
            v->setViewSize(r, false);
            v->setMouseableArea(r);
            moved = true;
        }
        pos += e + separatorWidth_;
    }
    if (moved)
        invalid();
}

void CSplitView::setViewSize(const CRect& rect, bool invalidate) {
    CViewContainer::setViewSize(rect, invalidate);
    layoutViews();
}

void CSplitView::drawRect(CDrawContext* context, const CRect& updateRect) {
    layoutViews();
    CViewContainer::drawRect(context, updateRect);
}

int32_t CSplitView::separatorAt(const CPoint& local) const {
    if (separatorWidth_ <= 0)
        return -1;
    const CCoord p = style_ == kHorizontal ? local.x : local.y;
    for (uint32_t i = 0; i + 1 < getNbViews(); ++i) {
        const CCoord end = start(getView(i)->getViewSize()) + extent(getView(i)->getViewSize());
        if (p >= end && p < end + separatorWidth_)
            return int32_t(i);
    }
    return -1;
}

CMouseEventResult CSplitView::onMouseDown(CPoint& where, const CButtonState& buttons) {
    layoutViews();
    CPoint local = where;
    local.offsetInverse(getViewSize().getTopLeft());
    const int32_t separator = separatorAt(local);
    if (separator < 0 || !buttons.isLeftButton())
        return CViewContainer::onMouseDown(where, buttons);
    dragging_ = separator;
    // Moves are measured from the press, not from the previous move, so a drag that overshoots a
    // limit resumes where the pointer comes back.
    dragStart_ = style_ == kHorizontal ? local.x : local.y;
    firstExtent_ = extent(getView(uint32_t(separator))->getViewSize());
    secondExtent_ = extent(getView(uint32_t(separator) + 1)->getViewSize());
    return kMouseEventHandled;
}

CMouseEventResult CSplitView::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (dragging_ < 0)
        return CViewContainer::onMouseMoved(where, buttons);
    CPoint local = where;
    local.offsetInverse(getViewSize().getTopLeft());
    CView* first = getView(uint32_t(dragging_));
    CView* second = getView(uint32_t(dragging_) + 1);
    if (!first || !second)
        return kMouseEventHandled;
    const CCoord sum = firstExtent_ + secondExtent_;
    // Halving the sum keeps the range valid for small pairs. Extents 100 and 60 with a minimum of
    // 20 allow 20 to 140; extents 10 and 20 allow just 15, where a plain 20 would put the lower
    // limit above the upper.
    const CCoord low = std::min(minPane_, sum / 2);
    const CCoord e = std::clamp(firstExtent_ + (style_ == kHorizontal ? local.x : local.y) - dragStart_, low, sum - low);
    const CRect a = place(first->getViewSize(), start(first->getViewSize()), e);
    const CRect b = place(second->getViewSize(), start(a) + e + separatorWidth_, sum - e);
    first->setViewSize(a);
    first->setMouseableArea(a);
    second->setViewSize(b);
    second->setMouseableArea(b);
    layoutViews();
    return kMouseEventHandled;
}

CMouseEventResult CSplitView::onMouseUp(CPoint& where, const CButtonState& buttons) {
    if (dragging_ < 0)
        return CViewContainer::onMouseUp(where, buttons);
    dragging_ = -1;
    return kMouseEventHandled;
}

CMouseEventResult CSplitView::onMouseCancel() {
    dragging_ = -1;
    return CViewContainer::onMouseCancel();
}

} // namespace vstgui
