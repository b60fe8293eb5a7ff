/*
 * Holds the rectangle operations that change edges in place and return the rectangle for chaining.
 * Moving and centring both go through offset(), which shifts opposite edges together and so keeps
 * the size.
 */
#include "platform/gui/CRect.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vstgui {

// Moves just this corner; the opposite one stays, so the size changes. Use moveTo() to keep it.
CRect& CRect::setTopLeft(const CPoint& p) {
    left = p.x;
    top = p.y;
    return *this;
}

CRect& CRect::setBottomRight(const CPoint& p) {
    right = p.x;
    bottom = p.y;
    return *this;
}

CRect& CRect::setSize(const CPoint& size) {
    right = left + size.x;
    bottom = top + size.y;
    return *this;
}

CRect& CRect::offset(CCoord dx, CCoord dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
    return *this;
}

CRect& CRect::moveTo(CCoord x, CCoord y) {
    return offset(x - left, y - top);
}

CRect& CRect::inset(CCoord dx, CCoord dy) {
    left += dx;
    right -= dx;
    top += dy;
    bottom -= dy;
    return *this;
}

CRect& CRect::scale(double factor) {
    left *= factor;
    top *= factor;
    right *= factor;
    bottom *= factor;
    return *this;
}

CRect& CRect::normalize() {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return *this;
}

CRect& CRect::makeIntegral() {
    left = std::round(left);
    top = std::round(top);
    right = std::round(right);
    bottom = std::round(bottom);
    return *this;
}

CRect& CRect::bound(const CRect& o) {
    left = std::max(left, o.left);
    top = std::max(top, o.top);
    right = std::min(right, o.right);
    bottom = std::min(bottom, o.bottom);
    if (right < left)
        right = left;
    if (bottom < top)
        bottom = top;
    return *this;
}

// Empty rectangles are skipped because their position would otherwise stretch the result.
CRect& CRect::unite(const CRect& o) {
    if (o.isEmpty())
        return *this;
    if (isEmpty())
        return *this = o;
    left = std::min(left, o.left);
    top = std::min(top, o.top);
    right = std::max(right, o.right);
    bottom = std::max(bottom, o.bottom);
    return *this;
}

// Something 20 wide inside 0..100 starts at 40; a larger rectangle overhangs equally on both
// sides.
CRect& CRect::centerInside(const CRect& o) {
    return moveTo(o.left + (o.getWidth() - getWidth()) / 2, o.top + (o.getHeight() - getHeight()) / 2);
}

} // namespace vstgui
