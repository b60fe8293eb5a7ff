/*
 * Turns a value from 0 to 1 into a scroller on a track, and pointer or wheel input back into that
 * value. The content and visible extents give the value its meaning in content units, so
 * setScrollRange has to be called before positions mean anything; until then the scrollable extent
 * is 0 and the bar does nothing. Paging and the wheel go through setScrollPosition and dragging
 * calls setValue directly; setValue is where redraw and notification happen.
 */
#include "platform/gui/lists/CScrollbar.h"

#include "platform/gui/CDrawContext.h"

#include <algorithm>

namespace vstgui {

CScrollbar::CScrollbar(const CRect& size, IControlListener* listener, int32_t tag, ScrollbarDirection direction)
    : CControl(size, listener, tag, -1), direction_(direction) {
    setWheelInc(0.f);
}

void CScrollbar::setScrollRange(CCoord contentExtent, CCoord visibleExtent) {
    contentExtent = std::max<CCoord>(contentExtent, 0);
    visibleExtent = std::max<CCoord>(visibleExtent, 0);
    if (contentExtent == contentExtent_ && visibleExtent == visibleExtent_)
        return;
    // Keep the content position, not the fraction, when the range changes.
    const CCoord position = getScrollPosition();
    contentExtent_ = contentExtent;
    visibleExtent_ = visibleExtent;
    const CCoord scrollable = getScrollableExtent();
    // Calls the base class directly, so the listener is not told. CScrollView::layout sets the
    // offset itself after changing the ranges.
    CControl::setValue(scrollable > 0 ? float(std::min(position, scrollable) / scrollable) : 0.f);
    invalid();
}

CCoord CScrollbar::getScrollableExtent() const { return std::max<CCoord>(contentExtent_ - visibleExtent_, 0); }

void CScrollbar::setScrollPosition(CCoord position) {
    const CCoord scrollable = getScrollableExtent();
    // With nothing to scroll the value is 0, which also avoids a division by zero.
    setValue(scrollable > 0 ? float(std::clamp<CCoord>(position, 0, scrollable) / scrollable) : 0.f);
}

void CScrollbar::setValue(float value) {
    const float old = getValue();
    CControl::setValue(value);
    // Compared after the base has stored the value, so a call that leaves it as it was causes no
    // redraw and no notification.
    if (getValue() == old)
        return;
    invalid();
    valueChanged();
}

void CScrollbar::setScrollerColor(const CColor& color) {
    if (color == scrollerColor_)
        return;
    scrollerColor_ = color;
    invalid();
}

void CScrollbar::setFrameColor(const CColor& color) {
    if (color == frameColor_)
        return;
    frameColor_ = color;
    invalid();
}

void CScrollbar::setBackgroundColor(const CColor& color) {
    if (color == backgroundColor_)
        return;
    backgroundColor_ = color;
    invalid();
}

CCoord CScrollbar::trackStart() const {
    return direction_ == kHorizontal ? getViewSize().left : getViewSize().top;
}

CCoord CScrollbar::trackLength() const {
    return direction_ == kHorizontal ? getViewSize().getWidth() : getViewSize().getHeight();
}

CCoord CScrollbar::scrollerLength() const {
    const CCoord track = trackLength();
    if (contentExtent_ <= visibleExtent_ || contentExtent_ <= 0)
        return track;
    const CCoord length = track * visibleExtent_ / contentExtent_;
    // On a track of 200 with 100 of 400 visible the scroller is 50 long. With content of 10000 it
    // would be 2 and is raised to the minimum of 16. A track shorter than the minimum limits it to
    // the track's length.
    return std::min(track, std::max(length, std::min(minScrollerLength_, track)));
}

CRect CScrollbar::getScrollerRect() const {
    const CCoord length = scrollerLength();
    // The scroller travels over the track less its own length, so value 1 puts its end exactly at
    // the track's end.
    const CCoord start = trackStart() + getValue() * (trackLength() - length);
    CRect r = getViewSize();
    if (direction_ == kHorizontal) {
        r.left = start;
        r.right = start + length;
    } else {
        r.top = start;
        r.bottom = start + length;
    }
    return r;
}

void CScrollbar::draw(CDrawContext* context) {
    const CRect& size = getViewSize();
    context->setDrawMode(kAliasing);
    if (backgroundColor_.alpha) {
        context->setFillColor(backgroundColor_);
        context->drawRect(size, kDrawFilled);
    }
    if (frameColor_.alpha) {
        context->setFrameColor(frameColor_);
        context->setLineWidth(1);
        context->drawRect(size, kDrawStroked);
    }
    if (getScrollableExtent() > 0) {
        // A rounded bar inset from the track: a rectangle between two half circles.
        CRect s = getScrollerRect();
        const CCoord cross = direction_ == kHorizontal ? s.getHeight() : s.getWidth();
        const CCoord inset = cross > 6 ? 2 : 1;
        if (direction_ == kHorizontal)
            s.inset(0, inset);
        else
            s.inset(inset, 0);
        // Measured after the inset, so the end circles are as wide as the narrowed bar. The
        // rectangle between them runs from one circle's centre to the other's.
        const CCoord d = direction_ == kHorizontal ? s.getHeight() : s.getWidth();
        context->setDrawMode(CDrawMode(kAntiAliasing | kNonIntegralMode));
        context->setFillColor(scrollerColor_);
        if (direction_ == kHorizontal) {
            context->drawEllipse(CRect(s.left, s.top, s.left + d, s.bottom), kDrawFilled);
            context->drawEllipse(CRect(s.right - d, s.top, s.right, s.bottom), kDrawFilled);
            context->drawRect(CRect(s.left + d / 2, s.top, s.right - d / 2, s.bottom), kDrawFilled);
        } else {
            context->drawEllipse(CRect(s.left, s.top, s.right, s.top + d), kDrawFilled);
            context->drawEllipse(CRect(s.left, s.bottom - d, s.right, s.bottom), kDrawFilled);
            context->drawRect(CRect(s.left, s.top + d / 2, s.right, s.bottom - d / 2), kDrawFilled);
        }
    }
    setDirty(false);
}

CMouseEventResult CScrollbar::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // The press is still consumed when there is nothing to scroll.
    if (getScrollableExtent() <= 0)
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    const CRect scroller = getScrollerRect();
    const CCoord p = along(where);
    const CCoord start = direction_ == kHorizontal ? scroller.left : scroller.top;
    const CCoord end = direction_ == kHorizontal ? scroller.right : scroller.bottom;
    if (p >= start && p < end) {
        dragging_ = true;
        // Remembering where the scroller was grabbed keeps it from jumping to the pointer on the
        // first move.
        grabOffset_ = p - start;
        return kMouseEventHandled;
    }
    // A click on the track moves one visible page toward the click.
    setScrollPosition(getScrollPosition() + (p < start ? -visibleExtent_ : visibleExtent_));
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult CScrollbar::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!dragging_ || !buttons.isLeftButton())
        return kMouseEventNotHandled;
    // The reverse of getScrollerRect. On a track of 200 starting at 0 with a scroller of 50
    // grabbed at 10, a pointer at 85 gives (85 - 10) / 150 = 0.5. A scroller that fills the track
    // has no room and leaves the value alone.
    const CCoord room = trackLength() - scrollerLength();
    if (room > 0)
        setValue(float(std::clamp<CCoord>((along(where) - grabOffset_ - trackStart()) / room, 0, 1)));
    return kMouseEventHandled;
}

CMouseEventResult CScrollbar::onMouseUp(CPoint&, const CButtonState&) {
    // A release that ends no drag is reported as not handled.
    const bool was = dragging_;
    dragging_ = false;
    return was ? kMouseEventHandled : kMouseEventNotHandled;
}

CMouseEventResult CScrollbar::onMouseCancel() {
    dragging_ = false;
    return kMouseEventHandled;
}

bool CScrollbar::onWheel(const CPoint&, const CMouseWheelAxis& axis, const float& distance, const CButtonState&) {
    if (getScrollableExtent() <= 0)
        return false;
    // Wheel up and wheel left move toward the start.
    const CCoord delta = axis == kMouseWheelAxisY ? -distance * wheelStep_ : distance * wheelStep_;
    const float before = getValue();
    setScrollPosition(getScrollPosition() + delta);
    // False at either end, so the wheel can pass on to the view that holds the bar.
    return getValue() != before;
}

} // namespace vstgui
