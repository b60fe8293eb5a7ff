#pragma once

#include "platform/gui/CControl.h"
#include "platform/gui/controls/IMultiBitmapControl.h"

namespace vstgui {

// A switch of n positions laid side by side (horizontal) or stacked (vertical), one
// image each: a click (and a drag) picks the position under the pointer, and the value
// is position / (n - 1) (0 with a single position). The arrow keys along the switch
// step one position; Home and End go to the ends. Position 0 is the left or top one.
class CSwitchBase : public CControl, public IMultiBitmapControl {
public:
    int32_t getPositionCount() const { return subPixmaps_; }
    // The position the value stands for (the nearest one).
    int32_t getPosition() const { return frameForValue(getValueNormalized(), subPixmaps_); }
    // Sets a position and reports it as a gesture of its own when it changes.
    void choosePosition(int32_t position);

    void draw(CDrawContext* context) override;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

protected:
    // A heightOfOneImage of 0 takes the background's height / subPixmaps.
    CSwitchBase(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
                CBitmap* background, int32_t subPixmaps, CCoord heightOfOneImage, const CPoint& offset,
                bool horizontal);

private:
    int32_t positionAt(const CPoint& where) const;
    // Sets the position during a gesture, reporting a change.
    void moveTo(int32_t position);

    bool horizontal_;
    bool mouseHeld_ = false;
};

class CHorizontalSwitch : public CSwitchBase {
public:
    CHorizontalSwitch(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
                      CBitmap* background, int32_t subPixmaps, CCoord heightOfOneImage = 0,
                      const CPoint& offset = CPoint())
        : CSwitchBase(size, listener, tag, parameterIndex, background, subPixmaps, heightOfOneImage, offset, true) {}
};

class CVerticalSwitch : public CSwitchBase {
public:
    CVerticalSwitch(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex,
                    CBitmap* background, int32_t subPixmaps, CCoord heightOfOneImage = 0,
                    const CPoint& offset = CPoint())
        : CSwitchBase(size, listener, tag, parameterIndex, background, subPixmaps, heightOfOneImage, offset, false) {}
};

} // namespace vstgui
