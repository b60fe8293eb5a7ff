#pragma once

#include "platform/gui/CPoint.h"

namespace vstgui {

// A rectangle in doubles. The right and bottom edges are exclusive: a point on them is
// outside, and two rectangles that only touch do not overlap.
struct CRect {
    CCoord left = 0;
    CCoord top = 0;
    CCoord right = 0;
    CCoord bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(CCoord l, CCoord t, CCoord r, CCoord b) : left(l), top(t), right(r), bottom(b) {}
    constexpr CRect(const CPoint& origin, const CPoint& size)
        : left(origin.x), top(origin.y), right(origin.x + size.x), bottom(origin.y + size.y) {}

    constexpr CCoord getWidth() const { return right - left; }
    constexpr CCoord getHeight() const { return bottom - top; }
    CRect& setWidth(CCoord w) {
        right = left + w;
        return *this;
    }
    CRect& setHeight(CCoord h) {
        bottom = top + h;
        return *this;
    }

    constexpr CPoint getTopLeft() const { return {left, top}; }
    constexpr CPoint getTopRight() const { return {right, top}; }
    constexpr CPoint getBottomLeft() const { return {left, bottom}; }
    constexpr CPoint getBottomRight() const { return {right, bottom}; }
    constexpr CPoint getSize() const { return {getWidth(), getHeight()}; }
    constexpr CPoint getCenter() const { return {left + getWidth() / 2, top + getHeight() / 2}; }
    CRect& setTopLeft(const CPoint& p);
    CRect& setBottomRight(const CPoint& p);
    CRect& setSize(const CPoint& size);

    CRect& offset(CCoord dx, CCoord dy);
    CRect& offset(const CPoint& p) { return offset(p.x, p.y); }
    CRect& offsetInverse(const CPoint& p) { return offset(-p.x, -p.y); }
    // Keeps the size and puts the top-left corner at the point.
    CRect& moveTo(CCoord x, CCoord y);
    CRect& moveTo(const CPoint& p) { return moveTo(p.x, p.y); }
    CRect& originize() { return moveTo(0, 0); }
    // Shrinks (positive) or grows (negative) the rectangle on every side.
    CRect& inset(CCoord dx, CCoord dy);
    CRect& inset(const CPoint& p) { return inset(p.x, p.y); }
    CRect& extend(CCoord dx, CCoord dy) { return inset(-dx, -dy); }
    // Multiplies all four edges, as the editor zooms its 100 % layouts.
    CRect& scale(double factor);
    // Swaps the edges of a rectangle with a negative width or height.
    CRect& normalize();
    // Rounds every edge to the nearest whole number.
    CRect& makeIntegral();
    // Intersection; a rectangle that does not overlap leaves an empty one.
    CRect& bound(const CRect& other);
    // The smallest rectangle holding both; an empty rectangle adds nothing.
    CRect& unite(const CRect& other);
    CRect& centerInside(const CRect& other);

    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool pointInside(const CPoint& p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr bool rectOverlap(const CRect& o) const {
        return right > o.left && left < o.right && bottom > o.top && top < o.bottom;
    }
    constexpr bool rectInside(const CRect& o) const {
        return o.left >= left && o.right <= right && o.top >= top && o.bottom <= bottom;
    }

    constexpr bool operator==(const CRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    constexpr bool operator!=(const CRect& o) const { return !(*this == o); }
};

} // namespace vstgui
