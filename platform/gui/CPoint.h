/*
 * A pair of coordinates whose changing methods work in place and return the point itself, so calls
 * can be chained, while the plain operators return new points.
 */
#pragma once

#include "platform/gui/Types.h"

#include <cmath>

namespace vstgui {

struct CPoint {
    CCoord x = 0;
    CCoord y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(CCoord px, CCoord py) : x(px), y(py) {}

    CPoint& offset(CCoord dx, CCoord dy) {
        x += dx;
        y += dy;
        return *this;
    }
    CPoint& offset(const CPoint& p) { return offset(p.x, p.y); }
    CPoint& offsetInverse(const CPoint& p) { return offset(-p.x, -p.y); }
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    CPoint& makeIntegral() {
        x = std::round(x);
        y = std::round(y);
        return *this;
    }

    constexpr CPoint operator+(const CPoint& p) const { return {x + p.x, y + p.y}; }
    constexpr CPoint operator-(const CPoint& p) const { return {x - p.x, y - p.y}; }
    constexpr CPoint operator-() const { return {-x, -y}; }
    CPoint& operator+=(const CPoint& p) { return offset(p); }
    CPoint& operator-=(const CPoint& p) { return offsetInverse(p); }
    // Compares exactly, without a tolerance, so results that differ by a rounding error are
    // unequal.
    constexpr bool operator==(const CPoint& p) const { return x == p.x && y == p.y; }
    constexpr bool operator!=(const CPoint& p) const { return !(*this == p); }
};

} // namespace vstgui
