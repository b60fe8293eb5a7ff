#pragma once

#include "platform/gui/CViewContainer.h"
#include "platform/gui/IControlListener.h"
#include "platform/gui/lists/CScrollbar.h"

namespace vstgui {

// The clipped area of a scroll view that holds the content. Its children are placed in
// content coordinates; the whole content is shifted by the scroll offset when drawn and
// when mouse events and invalidations pass through.
class CScrollContainer : public CViewContainer {
public:
    explicit CScrollContainer(const CRect& size);

    // The content's displacement: (0, 0) at the start, negative once scrolled.
    const CPoint& getScrollOffset() const { return offset_; }
    void setScrollOffset(const CPoint& offset);

    void invalid() override;
    void invalidRect(const CRect& rect) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    CPoint& localToFrame(CPoint& point) const override;
    CPoint& frameToLocal(CPoint& point) const override;

protected:
    CPoint childrenOrigin() const override;

private:
    // A point in the parent's coordinates in content coordinates.
    CPoint toContent(const CPoint& where) const;

    CPoint offset_;
};

// A view that shows part of a larger content and scrolls it with scroll bars and the
// mouse wheel. Content views are added with addView (into the scroll container) and
// placed in content coordinates; setContainerSize gives the content's extent.
//
// Coordinates: getScrollOffset() is the content's displacement ((0, 0) unscrolled,
// negative once scrolled); a point of the content shows at content point + offset in the
// visible area, whose top-left is (0, 0). makeRectVisible takes a rectangle in those
// visible-area coordinates (content coordinates plus the scroll offset).
class CScrollView : public CViewContainer, public IControlListener {
public:
    // Style bits; bit 0 carries no meaning and is ignored.
    static constexpr int32_t kHorizontalScrollbar = 1 << 1;
    static constexpr int32_t kVerticalScrollbar = 1 << 2;
    static constexpr int32_t kDontDrawFrame = 1 << 3;
    static constexpr int32_t kAutoDragScrolling = 1 << 4;  // accepted; dragging the content does not scroll
    static constexpr int32_t kAutoHideScrollbars = 1 << 5; // a bar shows only while its axis can scroll
    static constexpr int32_t kOverlayScrollbars = 1 << 6;  // bars lie over the content, not beside it
    static constexpr int32_t kFollowFocusView = 1 << 7;    // accepted; focus changes do not scroll

    CScrollView(const CRect& size, const CRect& containerSize, int32_t style, CCoord scrollbarWidth = 16,
                CBitmap* background = nullptr);

    // The content's extent (its left and top are 0). With keepVisibleArea the scroll
    // position is kept as far as the new extent allows; otherwise it goes back to the start.
    void setContainerSize(const CRect& containerSize, bool keepVisibleArea = false);
    const CRect& getContainerSize() const { return containerSize_; }
    // The part of this view that shows content, in this view's own coordinates.
    CRect getVisibleClientRect() const;

    CPoint getScrollOffset() const { return container_->getScrollOffset(); }
    // Clamped to what the content allows; the scroll bars follow.
    void setScrollOffset(const CPoint& offset);
    void resetScrollOffset() { setScrollOffset(CPoint()); }
    // Scrolls as little as possible to show the rectangle (visible-area coordinates); a
    // rectangle larger than the visible area shows its top-left part.
    void makeRectVisible(const CRect& rect);

    // Null when the style has no such bar; a bar may exist while hidden (autohide).
    CScrollbar* getVerticalScrollbar() const { return vsb_; }
    CScrollbar* getHorizontalScrollbar() const { return hsb_; }
    int32_t getStyle() const { return style_; }
    void setStyle(int32_t style);
    CCoord getScrollbarWidth() const { return scrollbarWidth_; }
    void setScrollbarWidth(CCoord width);
    void setFrameColor(const CColor& color);
    CColor getFrameColor() const { return frameColor_; }
    // Content units one wheel step scrolls.
    void setWheelStep(CCoord step);

    // Content views go into the scroll container. (Called through a CViewContainer
    // pointer, addView adds beside the scroll bars instead: use this class's.)
    bool addView(CView* view);
    bool removeView(CView* view, bool withForget = true);
    bool removeAll(bool withForget = true);
    CScrollContainer* getScrollContainer() const { return container_; }

    void setViewSize(const CRect& rect, bool invalid = true) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    void valueChanged(CControl* control) override;

protected:
    // Room kept free above the scroll container (a list's column header).
    virtual CCoord getTopInset() const { return 0; }
    // Places the container and the bars for the current size, style and content extent.
    virtual void layout();
    // The scroll offset has just changed.
    virtual void scrollOffsetChanged() {}
    CRect getInnerRect() const;

private:
    void rebuildScrollbars();
    void syncScrollbars();

    CScrollContainer* container_ = nullptr;
    CScrollbar* vsb_ = nullptr;
    CScrollbar* hsb_ = nullptr;
    CRect containerSize_;
    int32_t style_;
    CCoord scrollbarWidth_;
    CCoord wheelStep_ = 40;
    CColor frameColor_{0, 0, 0, 255};
    bool syncing_ = false;
};

} // namespace vstgui
