#pragma once

#include "platform/gui/CColor.h"
#include "platform/gui/CViewContainer.h"

#include <cstdint>
#include <vector>

namespace orvik {

// A selector lit during a drag-to-modulate gesture, in frame coordinates.
struct LitArea {
    enum State : int32_t { kLit = 1, kUnderPointer = 2 };
    vstgui::CRect rect;
    int32_t state = kLit;
};

// The overlay of a drag-to-modulate gesture: covers the whole frame above every other
// view, shows the lit selectors and a line from the dragged control to the pointer.
// Hidden while no drag is under way; it never takes the mouse.
class DragDropHiglightView : public vstgui::CViewContainer {
public:
    static constexpr vstgui::CColor kLineColor{255, 164, 59, 255};

    // areas belongs to the drag observer and outlives the overlay's use of it.
    DragDropHiglightView(const vstgui::CRect& size, const std::vector<LitArea>* areas, float zoom,
                         vstgui::CBitmap* highlight);

    // Remakes the lit areas and the line from start to end (frame coordinates).
    virtual void rebuild(const vstgui::CPoint& start, const vstgui::CPoint& end);
    virtual void rebuildStart(const vstgui::CPoint& start) { rebuild(start, end); }
    virtual void rebuildEnd(const vstgui::CPoint& newEnd) { rebuild(start, newEnd); }
    // Hiding also forgets the line's area, so the next gesture starts afresh.
    void setVisible(bool state) override;

    const vstgui::CRect& getLineArea() const { return lineArea; }

private:
    vstgui::CPoint start;
    vstgui::CPoint end;
    vstgui::CRect lineArea;
    const std::vector<LitArea>* areas;
    float zoom;
    vstgui::SharedPointer<vstgui::CBitmap> highlight;
};

// One lit selector: the upper half of the highlight picture while the pointer is over it,
// the lower half otherwise.
class HighlightRectView : public vstgui::CView {
public:
    HighlightRectView(const vstgui::CRect& size, vstgui::CBitmap* highlight, int32_t state, float zoom);
    void draw(vstgui::CDrawContext* context) override;

private:
    int32_t state;
    float zoom;
};

// The line from the dragged control to the pointer, with a dot at each end.
class LineView : public vstgui::CView {
public:
    LineView(const vstgui::CRect& size, const vstgui::CColor& color, float width, const vstgui::CPoint& start,
             const vstgui::CPoint& end);
    void draw(vstgui::CDrawContext* context) override;

private:
    vstgui::CColor color;
    float width;
    vstgui::CPoint start;
    vstgui::CPoint end;
};

} // namespace orvik
