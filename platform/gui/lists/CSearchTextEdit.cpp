/*
 * Adds a magnifier and a clear mark to a text field. Both marks are sized from the field's shape
 * by markSide, and the clear mark exists only while there is text. A click on it and the Escape
 * key both go through clear, which empties the text and tells the listener; other input goes to
 * CTextEdit.
 */
#include "platform/gui/lists/CSearchTextEdit.h"

#include "platform/gui/CDrawContext.h"

#include <algorithm>
#include <cmath>

namespace vstgui {

namespace {

// The square at each end that holds a mark, inset so the mark keeps off the edge.
CCoord markSide(const CRect& r) { return std::round(std::min(r.getHeight(), r.getWidth() / 3)); }

} // namespace

CSearchTextEdit::CSearchTextEdit(const CRect& size, IControlListener* listener, int32_t tag, UTF8StringPtr text,
                                 CBitmap* background, int32_t style)
    : CTextEdit(size, listener, tag, text, background, style) {
    setPlaceholderString("Search");
    setHoriAlign(kLeftText);
    // Keeps the text from starting under the magnifier: a field of 200 by 24 gets an inset of 24.
    setTextInset(CPoint(markSide(size), 0));
}

bool CSearchTextEdit::clear() {
    // The false result lets onKeyDown pass Escape on when there is nothing to clear.
    if (getText().empty())
        return false;
    setText("");
    valueChanged();
    return true;
}

CRect CSearchTextEdit::getClearMarkRect() const {
    // The empty rectangle both hides the mark in draw and stops onMouseDown from reacting to it.
    if (getText().empty())
        return {};
    const CRect& r = getViewSize();
    const CCoord side = markSide(r);
    return CRect(r.right - side, r.top + (r.getHeight() - side) / 2, r.right, r.top + (r.getHeight() + side) / 2);
}

void CSearchTextEdit::draw(CDrawContext* context) {
    CTextEdit::draw(context);
    if (getStyle() & (kNoDrawStyle | kNoTextStyle))
        return;
    const CRect& r = getViewSize();
    const CCoord side = markSide(r);
    CColor color = getFontColor();
    color.alpha = uint8_t(color.alpha * 0.55);
    context->saveGlobalState();
    context->setDrawMode(CDrawMode(kAntiAliasing | kNonIntegralMode));
    context->setFrameColor(color);
    context->setLineWidth(std::max<CCoord>(1, side / 12));
    // The magnifier: a ring and its handle.
    const CPoint c(r.left + side * 0.45, r.top + r.getHeight() / 2 - side * 0.06);
    const CCoord radius = side * 0.2;
    context->drawEllipse(CRect(c.x - radius, c.y - radius, c.x + radius, c.y + radius), kDrawStroked);
    const CCoord d = radius * 0.72;
    context->drawLine(CPoint(c.x + d, c.y + d), CPoint(c.x + d + side * 0.16, c.y + d + side * 0.16));
    // The clear mark: a cross in a disc.
    if (const CRect mark = getClearMarkRect(); !mark.isEmpty()) {
        const CPoint m = mark.getCenter();
        const CCoord disc = side * 0.26;
        context->setFillColor(color);
        context->drawEllipse(CRect(m.x - disc, m.y - disc, m.x + disc, m.y + disc), kDrawFilled);
        // The cross takes the background colour at full opacity, so it looks cut out of the disc.
        // A fully transparent background would make it invisible, so black is used then.
        context->setFrameColor(getBackColor().alpha ? CColor(getBackColor().red, getBackColor().green,
                                                             getBackColor().blue, 255)
                                                    : kBlackCColor);
        const CCoord x = disc * 0.45;
        context->drawLine(CPoint(m.x - x, m.y - x), CPoint(m.x + x, m.y + x));
        context->drawLine(CPoint(m.x - x, m.y + x), CPoint(m.x + x, m.y - x));
    }
    context->restoreGlobalState();
    setDirty(false);
}

CMouseEventResult CSearchTextEdit::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // Tested before the base class sees the press, so clearing does not also act as a click in the
    // text.
    if (buttons.isLeftButton() && getClearMarkRect().pointInside(where)) {
        clear();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    return CTextEdit::onMouseDown(where, buttons);
}

int32_t CSearchTextEdit::onKeyDown(VstKeyCode& keyCode) {
    // clear comes last because it changes the text; it runs only once the other conditions hold.
    if (keyCode.virt == VKEY_ESCAPE && keyCode.modifier == 0 && hasTextFocus() && clear())
        return 1;
    return CTextEdit::onKeyDown(keyCode);
}

} // namespace vstgui
