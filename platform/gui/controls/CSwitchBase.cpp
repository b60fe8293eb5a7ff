/*
 * Maps the pointer or a key to a position index, stores that as a fraction of the range and draws
 * the matching image. moveTo is the common step and expects an open edit. The mouse keeps one edit
 * open from press to release, while choosePosition wraps a single move in its own.
 */
#include "platform/gui/controls/CSwitchBase.h"

#include "platform/gui/controls/ControlSteps.h"

#include <algorithm>
#include <cmath>

namespace vstgui {

CSwitchBase::CSwitchBase(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
                         CBitmap* background, int32_t subPixmaps, CCoord heightOfOneImage, const CPoint& offset,
                         bool horizontal)
    : CControl(size, listener, tag, parameterIndex, background), IMultiBitmapControl(subPixmaps, heightOfOneImage),
      horizontal_(horizontal) {
    setBackOffset(offset);
    // The base class has already raised the image count to at least 1, so the height can be
    // divided by it.
    if (heightOfOneImage <= 0)
        autoComputeHeightOfOneImage(background);
}

void CSwitchBase::draw(CDrawContext* context) {
    drawFrame(context, *this, getPosition());
    setDirty(false);
}

int32_t CSwitchBase::positionAt(const CPoint& where) const {
    const CRect& r = getViewSize();
    const double along = horizontal_ ? (where.x - r.left) / r.getWidth() : (where.y - r.top) / r.getHeight();
    if (!(along > 0)) // also an empty switch
        return 0;
    // With 4 positions across 200 pixels, a click at 130 gives 0.65 x 4 = 2.6, so position 2. The
    // far edge gives 4 and is held to 3, as is a drag beyond it.
    return std::min(int32_t(std::floor(along * subPixmaps_)), subPixmaps_ - 1);
}

void CSwitchBase::moveTo(int32_t position) {
    position = std::clamp(position, 0, subPixmaps_ - 1);
    const float old = getValue();
    // Position 2 of 4 is stored as 2/3; a single position would divide by zero and takes 0.
    setValueNormalized(subPixmaps_ > 1 ? float(position) / float(subPixmaps_ - 1) : 0.f);
    // Dragging within one position stores the same value again, so nothing is reported or redrawn.
    if (getValue() == old)
        return;
    valueChanged();
    invalid();
}

void CSwitchBase::choosePosition(int32_t position) {
    beginEdit();
    moveTo(position);
    endEdit();
}

CMouseEventResult CSwitchBase::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    mouseHeld_ = true;
    beginEdit();
    moveTo(positionAt(where));
    return kMouseEventHandled;
}

CMouseEventResult CSwitchBase::onMouseMoved(CPoint& where, const CButtonState&) {
    if (!mouseHeld_)
        return kMouseEventNotHandled;
    moveTo(positionAt(where));
    return kMouseEventHandled;
}

CMouseEventResult CSwitchBase::onMouseUp(CPoint&, const CButtonState&) {
    return endMouseGesture(*this, mouseHeld_, kMouseEventNotHandled);
}

CMouseEventResult CSwitchBase::onMouseCancel() {
    return endMouseGesture(*this, mouseHeld_, kMouseEventNotImplemented);
}

int32_t CSwitchBase::onKeyDown(VstKeyCode& key) {
    // While the mouse holds the switch, choosePosition would end the edit that the press opened.
    if (key.modifier != 0 || mouseHeld_)
        return -1;
    const int32_t now = getPosition();
    int32_t next = now;
    switch (key.virt) {
    // A key across the switch's direction leaves next equal to now and is turned down after the
    // switch statement.
    case VKEY_LEFT: next = horizontal_ ? now - 1 : now; break;
    case VKEY_RIGHT: next = horizontal_ ? now + 1 : now; break;
    case VKEY_UP: next = horizontal_ ? now : now - 1; break;
    case VKEY_DOWN: next = horizontal_ ? now : now + 1; break;
    case VKEY_HOME: next = 0; break;
    case VKEY_END: next = subPixmaps_ - 1; break;
    default: return -1;
    }
    // Left at position 0 gives -1, which differs from now, so the key is consumed and moveTo
    // clamps it back to 0. Home and End are consumed even when already there.
    if (next == now && key.virt != VKEY_HOME && key.virt != VKEY_END)
        return -1; // the other direction's keys stay free for the views around
    choosePosition(next);
    return 1;
}

} // namespace vstgui
