#pragma once

#include "platform/gui/CViewContainer.h"

namespace vstgui {

// Panes side by side (horizontal) or one above the other (vertical), in the order they
// were added, separated by the separator width. Each pane keeps its own extent along the
// split, except the last, which is stretched or shrunk to end at the split view's far
// edge; across the split each pane keeps its own place and extent. The layout follows
// the panes' sizes: resize a pane and the ones after it move at the next layout (every
// draw and press lays out first, and layoutViews does so at once). Dragging a separator
// wider than 0 moves the border between its two panes.
class CSplitView : public CViewContainer {
public:
    enum Style : int32_t { kHorizontal = 0, kVertical = 1 };

    CSplitView(const CRect& size, Style style = kHorizontal, CCoord separatorWidth = 10);

    Style getStyle() const { return style_; }
    CCoord getSeparatorWidth() const { return separatorWidth_; }
    void setSeparatorWidth(CCoord width);
    // The smallest extent dragging a separator leaves a pane.
    void setMinimumPaneExtent(CCoord extent) { minPane_ = extent; }

    // Places the panes now.
    void layoutViews();

    void setViewSize(const CRect& rect, bool invalid = true) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;

private:
    CCoord start(const CRect& r) const { return style_ == kHorizontal ? r.left : r.top; }
    CCoord extent(const CRect& r) const { return style_ == kHorizontal ? r.getWidth() : r.getHeight(); }
    CRect place(const CRect& r, CCoord start, CCoord extent) const;
    // The separator after pane index at a local point; -1 when none.
    int32_t separatorAt(const CPoint& local) const;

    Style style_;
    CCoord separatorWidth_;
    CCoord minPane_ = 20;
    int32_t dragging_ = -1; // separator being dragged: the index of the pane before it
    CCoord dragStart_ = 0;
    CCoord firstExtent_ = 0;
    CCoord secondExtent_ = 0;
};

} // namespace vstgui
