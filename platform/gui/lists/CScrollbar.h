#pragma once

#include "platform/gui/CColor.h"
#include "platform/gui/CControl.h"

namespace vstgui {

// A scroll bar: a track with a scroller whose length shows the visible part of the
// content and whose place shows the scroll position. The value runs from 0 (start) to
// 1 (end). Dragging the scroller moves it; a click on the track pages toward the click.
// Unlike other controls, a scroll bar tells its listener of every change of its value,
// programmatic ones included: the view it scrolls follows the value.
class CScrollbar : public CControl {
public:
    enum ScrollbarDirection : int32_t { kHorizontal = 0, kVertical = 1 };

    CScrollbar(const CRect& size, IControlListener* listener, int32_t tag, ScrollbarDirection direction);

    ScrollbarDirection getDirection() const { return direction_; }

    // The content's extent and how much of it is visible, along the bar's direction.
    void setScrollRange(CCoord contentExtent, CCoord visibleExtent);
    CCoord getContentExtent() const { return contentExtent_; }
    CCoord getVisibleExtent() const { return visibleExtent_; }
    // How far the content can move: content minus visible, never below 0.
    CCoord getScrollableExtent() const;
    // The scroll position in content units (value times the scrollable extent).
    CCoord getScrollPosition() const { return getValue() * getScrollableExtent(); }
    void setScrollPosition(CCoord position);

    void setScrollerColor(const CColor& color);
    CColor getScrollerColor() const { return scrollerColor_; }
    void setFrameColor(const CColor& color);
    CColor getFrameColor() const { return frameColor_; }
    void setBackgroundColor(const CColor& color);
    CColor getBackgroundColor() const { return backgroundColor_; }
    // The shortest the scroller gets, so that it stays easy to grab on long content.
    void setMinScrollerLength(CCoord length) { minScrollerLength_ = length; }
    // Content units moved by one step of the mouse wheel.
    void setWheelStep(CCoord step) { wheelStep_ = step; }
    CCoord getWheelStep() const { return wheelStep_; }

    // Where the scroller is drawn, in the bar's parent coordinates.
    CRect getScrollerRect() const;

    void setValue(float value) override;
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

private:
    CCoord along(const CPoint& p) const { return direction_ == kHorizontal ? p.x : p.y; }
    CCoord trackStart() const;
    CCoord trackLength() const;
    CCoord scrollerLength() const;

    ScrollbarDirection direction_;
    CCoord contentExtent_ = 0;
    CCoord visibleExtent_ = 0;
    CCoord minScrollerLength_ = 16;
    CCoord wheelStep_ = 40;
    CColor scrollerColor_{150, 156, 166, 255};
    CColor frameColor_ = kTransparentCColor;
    CColor backgroundColor_{0, 0, 0, 48};
    bool dragging_ = false;
    CCoord grabOffset_ = 0; // pointer position inside the scroller while dragging
};

} // namespace vstgui
