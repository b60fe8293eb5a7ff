/*
 * Turns curve values into line segments in setCurve and strokes them in draw. The two meet in the
 * segment list, cursor, mode and newData flag, all exchanged under curveLock. Building and
 * stroking happen outside the lock, so neither side waits for the other's slow part.
 */
#include "editor/CWaveDisplay.h"

#include <cmath>

namespace orvik {

vstgui::CColor CWaveDisplay::curveColor(int32_t theme, bool greyed) {
    if (greyed)
        return kGreyedColor;
    switch (theme) {
        case 3:
            return {164, 191, 240, 255};
        case 4:
            return {174, 201, 240, 255};
        default:
            return {39, 194, 245, 255};
    }
}

CWaveDisplay::CWaveDisplay(const vstgui::CRect& size, vstgui::CBitmap* background, float lineWidth, int32_t theme)
    : CView(size), lineWidth(lineWidth), theme(theme) {
    setBackground(background);
}

void CWaveDisplay::setCurve(const float* values, std::size_t count, float cursorPosition, int32_t curveMode,
                            bool redraw) {
    const vstgui::CRect& r = getViewSize();
    const double w = r.getWidth();
    const double height = r.getHeight();
    // Lines thicker than 1 keep a pixel free at top and bottom so they aren't cut off: height 100
    // leaves a span of 97 instead of 99.
    const double thick = lineWidth > 1.f ? 1.0 : 0.0;
    const double m = height - 1.0 - 2.0 * thick;
    vstgui::LineList built;
    // A short array draws what it covers instead of reading past its end.
    auto covered = [&](std::size_t i) { return values && i + 1 < count; };
    if (curveMode == kCentred) {
        // The middle is cut to a whole pixel: top 10 and height 101 give 60, not 60.5.
        const double base = static_cast<int>(r.top + height * 0.5);
        for (std::size_t i = 0; i < w - 1 && covered(i); ++i)
            built.emplace_back(vstgui::CPoint(r.left + i, base + m * values[i]),
                               vstgui::CPoint(r.left + i + 1, base + m * values[i + 1]));
    } else if (curveMode == kFromBottom) {
        // With height 100 and a thick line, value 1 lands at top + 1 and value 0 at top + 98.
        for (std::size_t i = 0; i < w - 1 && covered(i); ++i) {
            const double x1 = r.left + i;
            // The last segment stands still, so the curve ends on the last column.
            const double x2 = (i >= w - 2) ? x1 : x1 + 1;
            built.emplace_back(vstgui::CPoint(x1, (1.0 - values[i]) * m + r.top + thick),
                               vstgui::CPoint(x2, (1.0 - values[i + 1]) * m + r.top + thick));
        }
    }
    {
        MutexLock lock(curveLock);
        // The old list moves into built and is freed after the lock is released.
        segments.swap(built);
        cursor = cursorPosition;
        mode = curveMode;
        newData = true;
    }
    if (redraw)
        setDirty(true);
}

void CWaveDisplay::setGreyed(bool state) {
    if (greyed == state)
        return;
    greyed = state;
    setDirty(true);
}

vstgui::LineList CWaveDisplay::getSegments() const {
    MutexLock lock(curveLock);
    return segments;
}

void CWaveDisplay::draw(vstgui::CDrawContext* context) {
    vstgui::LineList copy;
    float cursorNow;
    int32_t modeNow;
    {
        MutexLock lock(curveLock);
        // Cleared in the same locked step as the copy, so a curve set during the drawing below
        // raises it again.
        newData = false;
        copy = segments;
        cursorNow = cursor;
        modeNow = mode;
    }
    context->setLineWidth(lineWidth);
    context->setLineStyle(vstgui::kLineSolid);
    context->setDrawMode(vstgui::kAntiAliasing | vstgui::kNonIntegralMode);
    // For other modes setCurve builds no segments, and nothing is painted here, not even the
    // background.
    if (modeNow == kCentred || modeNow == kFromBottom) {
        const vstgui::CRect& r = getViewSize();
        // The background is the panel's own, so the view repaints exactly the piece it covers.
        if (vstgui::CBitmap* bitmap = getBackground())
            bitmap->draw(context, r, vstgui::CPoint(r.left, r.top), 1.f);
        context->setFrameColor(curveColor(theme, greyed));
        context->drawLines(copy);
        if (modeNow == kCentred && cursorNow != 0.f) {
            context->setFrameColor(kCursorColor);
            const double w = r.getWidth();
            // The integer division puts the cursor on a whole pixel: left 10, width 102 and cursor
            // 0.5 give 60.5, doubled and rounded to 121, then halved to 60.
            const double xc =
                static_cast<int>(2.0 * static_cast<float>(r.left + (w - 1) * cursorNow) + 0.5) / 2;
            context->drawLine(vstgui::CPoint(xc, r.top), vstgui::CPoint(xc, r.top + r.getHeight()));
        }
    }
    MutexLock lock(curveLock);
    // If a newer curve arrived meanwhile, the view stays dirty, so the next pass draws it.
    if (!newData)
        setDirty(false);
}

} // namespace orvik
