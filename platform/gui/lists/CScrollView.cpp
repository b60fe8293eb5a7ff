/*
 * Shows a window onto larger content by shifting that content as a whole instead of moving its
 * views. The scroll offset lives in the container and runs from zero down to minus the hidden
 * extent; it is taken off mouse positions on the way in and added to redraw rectangles on the way
 * out. Bar changes, the wheel and makeRectVisible lead to CScrollView::setScrollOffset, which
 * clamps the offset, moves the bars to match and reports a change. layout has to follow a change
 * of size, style or content extent, because the container size it sets decides those limits.
 */
#include "platform/gui/lists/CScrollView.h"

#include "platform/gui/CDrawContext.h"

#include <algorithm>
#include <cmath>

namespace vstgui {

CScrollContainer::CScrollContainer(const CRect& size) : CViewContainer(size) { setTransparency(true); }

void CScrollContainer::setScrollOffset(const CPoint& offset) {
    if (offset == offset_)
        return;
    offset_ = offset;
    invalid();
}

// Goes straight to the parent with the container's own rectangle. Its own invalidRect expects
// content coordinates and would shift the rectangle by the origin and the scroll offset.
void CScrollContainer::invalid() {
    if (isAttached() && isVisible() && getParentView())
        getParentView()->invalidRect(getViewSize());
}

CPoint CScrollContainer::toContent(const CPoint& where) const {
    CPoint p = where;
    // With the container at (10, 20) and an offset of (0, -50), the point (15, 30) becomes (5, 10)
    // here and then (5, 60) in the content.
    p.offsetInverse(getViewSize().getTopLeft());
    return p.offsetInverse(offset_);
}

CPoint CScrollContainer::childrenOrigin() const { return getViewSize().getTopLeft() + offset_; }

void CScrollContainer::invalidRect(const CRect& rect) {
    if (!isAttached() || !isVisible() || !getParentView())
        return;
    CRect r = rect;
    r.offset(getViewSize().getTopLeft() + offset_);
    // Clipping comes after the shift, when both rectangles are in the parent's coordinates. A
    // child scrolled out of sight leaves nothing here and causes no redraw.
    r.bound(getViewSize());
    if (!r.isEmpty())
        getParentView()->invalidRect(r);
}

CMouseEventResult CScrollContainer::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // A view left over from an earlier press must not receive the moves that follow this one.
    setMouseDownView(nullptr);
    return dispatchMouseDown(toContent(where), buttons);
}

CMouseEventResult CScrollContainer::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    CPoint local = toContent(where);
    // The view that took the press keeps getting the moves, even when the pointer has left it.
    if (CView* down = getMouseDownView()) {
        // The reference keeps the view alive if its handler removes it from the container.
        SharedPointer<CView> v(down);
        const CMouseEventResult r = v->onMouseMoved(local, buttons);
        // The handler may have changed the pressed view, so it is released only if it is still the
        // one that was called.
        if (r == kMouseMoveEventHandledButDontNeedMoreEvents && getMouseDownView() == v.get())
            setMouseDownView(nullptr);
        return r;
    }
    return dispatchMouseMoved(local, buttons);
}

CMouseEventResult CScrollContainer::onMouseUp(CPoint& where, const CButtonState& buttons) {
    SharedPointer<CView> v(getMouseDownView());
    if (!v)
        return kMouseEventNotHandled;
    // Released before the call, so code run by the handler finds no press in progress. The shared
    // pointer still holds the view.
    setMouseDownView(nullptr);
    CPoint local = toContent(where);
    return v->onMouseUp(local, buttons);
}

bool CScrollContainer::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                               const CButtonState& buttons) {
    return dispatchWheel(toContent(where), axis, distance, buttons);
}

CPoint& CScrollContainer::localToFrame(CPoint& point) const {
    point.offset(getViewSize().getTopLeft() + offset_);
    return CView::localToFrame(point);
}

// Undoes localToFrame in reverse order: the outer views' shifts come off first, then the
// container's origin and scroll offset.
CPoint& CScrollContainer::frameToLocal(CPoint& point) const {
    CView::frameToLocal(point);
    return point.offsetInverse(getViewSize().getTopLeft() + offset_);
}

CScrollView::CScrollView(const CRect& size, const CRect& containerSize, int32_t style, CCoord scrollbarWidth,
                         CBitmap* background)
    : CViewContainer(size), containerSize_(containerSize), style_(style), scrollbarWidth_(scrollbarWidth) {
    containerSize_.originize();
    if (background)
        setBackground(background);
    // The container must exist before the two calls below, since layout uses it without a null
    // test. It is added through the base class because this class's addView would put it inside
    // itself.
    container_ = new CScrollContainer(CRect());
    CViewContainer::addView(container_);
    rebuildScrollbars();
    // During construction this runs CScrollView's own layout and getTopInset, not a subclass's. A
    // subclass that overrides either has to call layout again once it is built.
    layout();
}

void CScrollView::rebuildScrollbars() {
    // The bar is passed as a reference to the member pointer, so creating or removing it updates
    // vsb_ or hsb_ itself. The other methods test those pointers for null.
    auto make = [this](CScrollbar*& bar, bool wanted, CScrollbar::ScrollbarDirection direction) {
        if (wanted && !bar) {
            bar = new CScrollbar(CRect(), this, 0, direction);
            bar->setWheelStep(wheelStep_);
            CViewContainer::addView(bar);
        } else if (!wanted && bar) {
            CViewContainer::removeView(bar, true);
            bar = nullptr;
        }
    };
    make(vsb_, (style_ & kVerticalScrollbar) != 0, CScrollbar::kVertical);
    make(hsb_, (style_ & kHorizontalScrollbar) != 0, CScrollbar::kHorizontal);
}

void CScrollView::setStyle(int32_t style) {
    if (style == style_)
        return;
    style_ = style;
    rebuildScrollbars();
    layout();
    invalid();
}

void CScrollView::setScrollbarWidth(CCoord width) {
    if (width == scrollbarWidth_)
        return;
    scrollbarWidth_ = width;
    layout();
    invalid();
}

void CScrollView::setFrameColor(const CColor& color) {
    if (color == frameColor_)
        return;
    frameColor_ = color;
    invalid();
}

void CScrollView::setWheelStep(CCoord step) {
    wheelStep_ = step;
    for (CScrollbar* bar : {vsb_, hsb_})
        if (bar)
            bar->setWheelStep(step);
}

void CScrollView::setContainerSize(const CRect& containerSize, bool keepVisibleArea) {
    CRect cs = containerSize;
    cs.originize();
    containerSize_ = cs;
    if (!keepVisibleArea)
        container_->setScrollOffset(CPoint());
    layout();
}

CRect CScrollView::getInnerRect() const {
    CRect inner(0, 0, getWidth(), getHeight());
    // Keeps the content and bars off the one-pixel frame line.
    if (!(style_ & kDontDrawFrame))
        inner.inset(1, 1);
    return inner;
}

CRect CScrollView::getVisibleClientRect() const { return container_->getViewSize(); }

void CScrollView::layout() {
    const CRect inner = getInnerRect();
    CRect area = inner;
    // An inset taller than the view leaves an empty area instead of one with its top below its
    // bottom.
    area.top = std::min(area.bottom, area.top + getTopInset());
    const bool overlay = (style_ & kOverlayScrollbars) != 0;
    const bool autoHide = (style_ & kAutoHideScrollbars) != 0;
    const CCoord w = scrollbarWidth_;
    bool showV = vsb_ != nullptr;
    bool showH = hsb_ != nullptr;
    // Each bar can make the other necessary. In a 100 by 100 area with 16-wide bars, content of 90
    // by 120 needs the vertical bar, which leaves 84 across, so the horizontal one shows too.
    // Content of 120 by 90 works the other way round, through the last test. Overlay bars take no
    // room, so there each axis is decided alone.
    if (autoHide) {
        CCoord availW = area.getWidth();
        CCoord availH = area.getHeight();
        showV = vsb_ && containerSize_.getHeight() > availH;
        if (showV && !overlay)
            availW -= w;
        showH = hsb_ && containerSize_.getWidth() > availW;
        if (showH && !overlay) {
            availH -= w;
            // The horizontal bar can take the room the rows needed.
            if (!showV && vsb_ && containerSize_.getHeight() > availH)
                showV = true;
        }
    }
    CRect client = area;
    if (!overlay) {
        if (showV)
            client.right = std::max(client.left, client.right - w);
        if (showH)
            client.bottom = std::max(client.top, client.bottom - w);
    }
    container_->setViewSize(client, false);
    container_->setMouseableArea(client);
    if (vsb_) {
        // Each bar stops short of the other when both show, which leaves the corner free. The
        // vertical one starts below the top inset.
        vsb_->setViewSize(CRect(inner.right - w, area.top, inner.right, inner.bottom - (showH ? w : 0)), false);
        vsb_->setMouseableArea(vsb_->getViewSize());
        vsb_->setVisible(showV);
        vsb_->setScrollRange(containerSize_.getHeight(), client.getHeight());
    }
    if (hsb_) {
        hsb_->setViewSize(CRect(inner.left, inner.bottom - w, inner.right - (showV ? w : 0), inner.bottom), false);
        hsb_->setMouseableArea(hsb_->getViewSize());
        hsb_->setVisible(showH);
        hsb_->setScrollRange(containerSize_.getWidth(), client.getWidth());
    }
    // Setting the same offset again clamps it to the new limits and moves the bars. If the visible
    // area grew from 200 to 300 over content of 500, an offset of -300 becomes -200.
    setScrollOffset(getScrollOffset());
    invalid();
}

void CScrollView::setScrollOffset(const CPoint& offset) {
    const CRect client = container_->getViewSize();
    const CCoord maxX = std::max<CCoord>(containerSize_.getWidth() - client.getWidth(), 0);
    const CCoord maxY = std::max<CCoord>(containerSize_.getHeight() - client.getHeight(), 0);
    const CPoint before = container_->getScrollOffset();
    container_->setScrollOffset(CPoint(std::clamp<CCoord>(offset.x, -maxX, 0), std::clamp<CCoord>(offset.y, -maxY, 0)));
    // Runs even when the offset stayed the same, because a bar may stand at a fraction or past a
    // limit that the offset did not follow.
    syncScrollbars();
    if (container_->getScrollOffset() != before)
        scrollOffsetChanged();
}

void CScrollView::syncScrollbars() {
    // Moving a bar calls valueChanged on this view. Without the flag that call would round the
    // offset just set and enter setScrollOffset again.
    syncing_ = true;
    const CPoint offset = container_->getScrollOffset();
    if (vsb_)
        vsb_->setScrollPosition(-offset.y);
    if (hsb_)
        hsb_->setScrollPosition(-offset.x);
    syncing_ = false;
}

void CScrollView::valueChanged(CControl* control) {
    if (syncing_)
        return;
    CPoint offset = container_->getScrollOffset();
    // Whole pixels: the bar's fraction would leave the rows between pixels.
    if (control == vsb_)
        offset.y = -std::round(vsb_->getScrollPosition());
    else if (control == hsb_)
        offset.x = -std::round(hsb_->getScrollPosition());
    else
        return;
    setScrollOffset(offset);
}

void CScrollView::makeRectVisible(const CRect& rect) {
    const CRect client = container_->getViewSize();
    // Returns how far to move along one axis; the caller subtracts it from the offset. With an
    // extent of 100, 130 to 150 gives 50 and -30 to -10 gives -30. A span of 20 to 150 would need
    // 50, but that pushes its start out of view, so it gives 20.
    auto shift = [](CCoord start, CCoord end, CCoord extent) {
        CCoord d = 0;
        if (end > extent)
            d = end - extent;
        if (start - d < 0)
            d = start;
        return d;
    };
    const CCoord dx = shift(rect.left, rect.right, client.getWidth());
    const CCoord dy = shift(rect.top, rect.bottom, client.getHeight());
    if (dx != 0 || dy != 0)
        setScrollOffset(getScrollOffset() - CPoint(dx, dy));
}

bool CScrollView::addView(CView* view) { return container_->addView(view); }

bool CScrollView::removeView(CView* view, bool withForget) { return container_->removeView(view, withForget); }

bool CScrollView::removeAll(bool withForget) { return container_->removeAll(withForget); }

void CScrollView::setViewSize(const CRect& rect, bool invalidate) {
    CViewContainer::setViewSize(rect, invalidate);
    // Has to follow the base call, since layout reads the new width and height.
    layout();
}

void CScrollView::drawRect(CDrawContext* context, const CRect& updateRect) {
    // Content and bars are drawn first, so the frame lies on top of them.
    CViewContainer::drawRect(context, updateRect);
    if (!(style_ & kDontDrawFrame) && frameColor_.alpha) {
        context->saveGlobalState();
        context->setDrawMode(kAliasing);
        context->setLineWidth(1);
        context->setFrameColor(frameColor_);
        context->drawRect(getViewSize(), kDrawStroked);
        context->restoreGlobalState();
    }
}

bool CScrollView::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                          const CButtonState& buttons) {
    // Views in the content and the bars get the wheel first; only a turn that none of them used
    // scrolls this view.
    if (CViewContainer::onWheel(where, axis, distance, buttons))
        return true;
    const CRect client = container_->getViewSize();
    const bool canV = containerSize_.getHeight() > client.getHeight();
    const bool canH = containerSize_.getWidth() > client.getWidth();
    const CPoint before = getScrollOffset();
    CPoint offset = before;
    // A positive vertical distance moves toward the start: with a step of 40, one notch takes an
    // offset of -100 to -60.
    if (axis == kMouseWheelAxisY && (canV || !canH))
        offset.y += distance * wheelStep_;
    else if (axis == kMouseWheelAxisY)
        offset.x += distance * wheelStep_; // only sideways room: the wheel scrolls sideways
    else
        offset.x -= distance * wheelStep_;
    setScrollOffset(offset);
    // False at the end of the range, where clamping undid the move, so an outer view can use the
    // wheel.
    return getScrollOffset() != before;
}

} // namespace vstgui
