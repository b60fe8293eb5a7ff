/*
 * Builds the drag overlay from throwaway child views. Each rebuild discards them, makes one view
 * per lit area and adds the line last, above the areas. The list of areas is read only during a
 * rebuild, so a change in it shows after the next one.
 */
#include "editor/DragDropHiglightView.h"

#include "platform/gui/CDrawContext.h"

#include <algorithm>

namespace orvik {

DragDropHiglightView::DragDropHiglightView(const vstgui::CRect& size, const std::vector<LitArea>* areas, float zoom,
                                           vstgui::CBitmap* highlight)
    : CViewContainer(size), areas(areas), zoom(zoom), highlight(highlight) {
    setMouseEnabled(false);
    setTransparency(true);
    setBackgroundColor(vstgui::CColor(32, 32, 32, 128));
    CViewContainer::setVisible(false);
}

void DragDropHiglightView::rebuild(const vstgui::CPoint& newStart, const vstgui::CPoint& newEnd) {
    removeAll(true);
    if (areas)
        for (const LitArea& area : *areas) {
            auto* lit = new HighlightRectView(area.rect, highlight, area.state, zoom);
            lit->setTransparency(true);
            addView(lit);
            lit->setDirty(true);
        }
    // rebuildStart and rebuildEnd pass the stored end or start back in by reference; that works
    // because each member is assigned only from its own counterpart.
    start = newStart;
    end = newEnd;
    // The area only grows during a gesture, so the old line is always painted over.
    constexpr double kMargin = 6;
    // The margin leaves room for the dots: the start dot reaches 3 pixels plus half the stroke,
    // which is zoom, so 6 suffices up to zoom 3. From an empty area, a line from (100, 50) to
    // (200, 120) gives 0, 0, 206, 126.
    lineArea.left = std::min(lineArea.left, std::min(start.x, end.x) - kMargin);
    lineArea.top = std::min(lineArea.top, std::min(start.y, end.y) - kMargin);
    lineArea.right = std::max(lineArea.right, std::max(start.x, end.x) + kMargin);
    lineArea.bottom = std::max(lineArea.bottom, std::max(start.y, end.y) + kMargin);
    auto* line = new LineView(lineArea, kLineColor, 2 * zoom, start, end);
    line->setTransparency(true);
    addView(line);
    line->setDirty(true);
    invalid();
}

void DragDropHiglightView::setVisible(bool state) {
    if (!state)
        lineArea = vstgui::CRect();
    CViewContainer::setVisible(state);
}

HighlightRectView::HighlightRectView(const vstgui::CRect& size, vstgui::CBitmap* highlight, int32_t state, float zoom)
    : CView(size), state(state), zoom(zoom) {
    setBackground(highlight);
    setMouseEnabled(false);
}

void HighlightRectView::draw(vstgui::CDrawContext* context) {
    if (vstgui::CBitmap* bitmap = getBackground()) {
        // The picture's halves: the lit look below, the under-pointer look above.
        int h = static_cast<int>(bitmap->getHeight() * 0.5);
        // Between zoom 1 and 2 the truncated half is raised by one: a bitmap 45 high gives 22,
        // then 23. The same h is the height drawn and the row where the lower picture starts.
        if (zoom > 1.f && zoom < 2.f)
            h += 1;
        const vstgui::CRect& r = getViewSize();
        // Only the view's top left corner counts here; the size comes from the bitmap.
        const vstgui::CRect dest(r.left, r.top, r.left + bitmap->getWidth(), r.top + h);
        bitmap->draw(context, dest, vstgui::CPoint(0, state == LitArea::kUnderPointer ? 0 : h), 1.f);
    }
    setDirty(false);
}

LineView::LineView(const vstgui::CRect& size, const vstgui::CColor& color, float width, const vstgui::CPoint& start,
                   const vstgui::CPoint& end)
    : CView(size), color(color), width(width), start(start), end(end) {
    setMouseEnabled(false);
}

void LineView::draw(vstgui::CDrawContext* context) {
    context->setDrawMode(vstgui::kAntiAliasing | vstgui::kNonIntegralMode);
    context->setLineStyle(vstgui::kLineSolid);
    context->setLineWidth(width);
    context->setFrameColor(color);
    context->setFillColor(color);
    context->drawLine(start, end);
    context->drawEllipse(vstgui::CRect(start.x - 3, start.y - 3, start.x + 3, start.y + 3), vstgui::kDrawFilledAndStroked);
    context->drawEllipse(vstgui::CRect(end.x - 2, end.y - 2, end.x + 2, end.y + 2), vstgui::kDrawFilledAndStroked);
    setDirty(false);
}

} // namespace orvik
