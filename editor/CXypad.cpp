/*
 * Turns mouse presses and drags into two fractions between 0 and 1 and draws a square outline at
 * the matching spot. An accepted press hands the section an undo item with the old values, opens
 * an edit and runs the move handler at once; moves then clamp the pointer, store the fractions and
 * call the listener, and release or cancel closes the edit. The dirty flag joins these steps: a
 * new position sets it, the listener is called only while it is set, and drawing clears it.
 */
#include "editor/CXypad.h"

#include "editor/Section.h"
#include "editor/UndoItems.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/IControlListener.h"

namespace orvik {

namespace {

bool leftButtonOnly(const vstgui::CButtonState& buttons) { return buttons.onlyButton(vstgui::kLButton); }

} // namespace

CXypad::CXypad(const vstgui::CRect& size, Section* section, int32_t tag, int32_t handleSize)
    : CControl(size, section, tag, -1), section(section), sectionIndex(section ? section->getSlot() : -1),
      handleSize(handleSize), halfSize(handleSize / 2) {
    setTransparency(true);
    handleX = lastX = size.left + halfSize;
    handleY = lastY = size.top + halfSize;
}

void CXypad::setPosition(float x, float y) {
    const vstgui::CRect& r = getViewSize();
    // Y is flipped because the toolkit counts downwards: in a pad from top 50 to bottom 250, y =
    // 0.75 lands at 200 * 0.25 + 50 = 100. Neither argument is clamped.
    handleX = (r.right - r.left) * x + r.left;
    handleY = (r.bottom - r.top) * (1.f - y) + r.top;
    const bool changed = x != xValue || (1.f - y) != yFraction;
    xValue = x;
    yFraction = 1.f - y;
    if (changed)
        setDirty(true);
}

bool CXypad::moveHandle(double x, double y) {
    handleX = x;
    handleY = y;
    if (x == lastX && y == lastY)
        return false;
    lastX = x;
    lastY = y;
    setDirty(true);
    return true;
}

void CXypad::draw(vstgui::CDrawContext* context) {
    context->setDrawMode(vstgui::kAliasing);
    context->setLineStyle(vstgui::kLineSolid);
    context->setFrameColor(kHandleColor);
    context->setLineWidth(handleSize > 10 ? 2 : 1);
    const double h = halfSize;
    // With handleSize 10 and the handle at (100, 100) the outline spans 95 to 107 across and 94 to
    // 106 down.
    context->drawRect(vstgui::CRect(handleX - h, handleY - h - 1, handleX + h + 2, handleY + h + 1),
                      vstgui::kDrawStroked);
    setDirty(false);
}

vstgui::CMouseEventResult CXypad::onMouseDown(vstgui::CPoint& where, const vstgui::CButtonState& buttons) {
    if (!leftButtonOnly(buttons))
        return vstgui::kMouseEventHandled;
    // Taken before anything below changes the values, so undo returns to the position before the
    // press.
    if (section)
        section->pushUndo(new XYPadUndoItem(section, getTag(), xValue, 1.f - yFraction, sectionIndex));
    if (buttons & vstgui::kControl) {
        const vstgui::CRect& r = getViewSize();
        // Single precision and cut to whole pixels, as the drag positions are.
        const float x = static_cast<float>(r.left) + static_cast<float>(r.right - r.left) * defaultX;
        const float y = static_cast<float>(r.top) + static_cast<float>(r.bottom - r.top) * defaultYFraction;
        xValue = defaultX;
        yFraction = defaultYFraction;
        moveHandle(static_cast<int>(x), static_cast<int>(y));
        if (isDirty() && listener_)
            listener_->valueChanged(this);
    }
    beginEdit();
    handleX = static_cast<int>(where.x);
    handleY = static_cast<int>(where.y);
    // Must be set before the call below, which ignores moves outside a drag.
    dragging = true;
    onMouseMoved(where, buttons);
    return vstgui::kMouseEventHandled;
}

vstgui::CMouseEventResult CXypad::onMouseMoved(vstgui::CPoint& where, const vstgui::CButtonState& buttons) {
    if (!dragging || !leftButtonOnly(buttons))
        return vstgui::kMouseEventHandled;
    const vstgui::CRect& r = getViewSize();
    double x = where.x;
    double y = where.y - 1;
    // Kept one pixel inside the edges that the pointer crossed.
    if (x < r.left)
        x = r.left + 1;
    else if (x > r.right)
        x = r.right - 1;
    if (y < r.top)
        y = r.top + 1;
    else if (y > r.bottom)
        y = r.bottom - 1;
    moveHandle(x, y);
    // Past the right edge of a pad from 100 to 300, x has become 299 and the value is 199 / 200 =
    // 0.995; exactly on the edge it is 1.
    xValue = static_cast<float>(x - r.left) / static_cast<float>(r.right - r.left);
    yFraction = static_cast<float>(y - r.top) / static_cast<float>(r.bottom - r.top);
    if (isDirty() && listener_)
        listener_->valueChanged(this);
    return vstgui::kMouseEventHandled;
}

vstgui::CMouseEventResult CXypad::onMouseUp(vstgui::CPoint&, const vstgui::CButtonState& buttons) {
    if (!leftButtonOnly(buttons) || !dragging)
        return vstgui::kMouseEventHandled;
    // The dragging flag pairs this with the beginEdit of the press, so a release without a drag
    // ends nothing.
    endEdit();
    dragging = false;
    return vstgui::kMouseEventHandled;
}

vstgui::CMouseEventResult CXypad::onMouseCancel() {
    if (dragging) {
        endEdit();
        dragging = false;
    }
    return vstgui::kMouseEventHandled;
}

} // namespace orvik
