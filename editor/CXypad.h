#pragma once

#include "editor/IXyPad.h"
#include "platform/gui/CColor.h"
#include "platform/gui/CControl.h"

#include <cstdint>

namespace orvik {

class Section;

// A square handle dragged inside a rectangle to set two values at once: x from 0 at the
// left edge to 1 at the right, y from 0 at the bottom to 1 at the top (kept inside as the
// fraction from the top). The pad draws only its handle; the panel's background shows the
// area. Every press records the position before it as one undo entry; Ctrl with the
// press first jumps to the defaults. Left button only.
class CXypad : public vstgui::CControl, public IXyPad {
public:
    static constexpr vstgui::CColor kHandleColor{147, 89, 29, 255};

    // rect is already zoomed; handleSize is in pixels at the current zoom.
    CXypad(const vstgui::CRect& size, Section* section, int32_t tag, int32_t handleSize);

    // IXyPad
    vstgui::CControl* padControl() override { return this; }
    float getXValue() const override { return xValue; }
    float getYValue() const override { return 1.f - yFraction; }
    // Moves the handle without telling the listener; marks the pad dirty when it moved.
    void setPosition(float x, float y) override;

    // Where Ctrl with a press puts the handle.
    void setDefaultX(float x) { defaultX = x; }
    float getDefaultX() const { return defaultX; }
    void setDefaultYFraction(float fraction) { defaultYFraction = fraction; }
    float getDefaultYFraction() const { return defaultYFraction; }
    vstgui::CPoint getHandlePosition() const { return vstgui::CPoint(handleX, handleY); }
    bool isDragging() const { return dragging; }

    void draw(vstgui::CDrawContext* context) override;
    vstgui::CMouseEventResult onMouseDown(vstgui::CPoint& where, const vstgui::CButtonState& buttons) override;
    vstgui::CMouseEventResult onMouseMoved(vstgui::CPoint& where, const vstgui::CButtonState& buttons) override;
    vstgui::CMouseEventResult onMouseUp(vstgui::CPoint& where, const vstgui::CButtonState& buttons) override;
    vstgui::CMouseEventResult onMouseCancel() override;
    // The pad's look follows its handle, not the control value.
    bool isDirty() const override { return CView::isDirty(); }
    vstgui::CView* newCopy() const override { return new CXypad(*this); }

protected:
    CXypad(const CXypad&) = default;

private:
    // Stores a new handle position; true when it differs from the one last drawn.
    bool moveHandle(double x, double y);

    Section* section;
    int32_t sectionIndex;
    int32_t handleSize;
    int32_t halfSize;
    double handleX, handleY;
    double lastX, lastY;
    float xValue = 0.f;
    float yFraction = 0.f;
    float defaultX = 0.5f;
    float defaultYFraction = 0.5f;
    bool dragging = false;
};

} // namespace orvik
