#pragma once

#include "platform/gui/CControl.h"
#include "platform/gui/controls/ControlStyles.h"

namespace vstgui {

// A level meter of nbLed LEDs drawn from two pictures of the meter's size: the lit part
// from the on bitmap, the rest from the off bitmap (or left clear without one). A value
// lights the LEDs up to round(value x nbLed), from the left (kHorizontal) or from the
// bottom (kVertical). The meter rises at once and falls by at most the decrease step per
// redraw; while it falls it stays dirty, so the frame's idle keeps redrawing it.
class CVuMeter : public CControl {
public:
    CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t nbLed, int32_t style = kVertical);

    void setOnBitmap(CBitmap* bitmap);
    CBitmap* getOnBitmap() const { return onBitmap_.get(); }
    void setOffBitmap(CBitmap* bitmap);
    CBitmap* getOffBitmap() const { return offBitmap_.get(); }
    void setNbLed(int32_t count) { nbLed_ = count < 1 ? 1 : count; }
    int32_t getNbLed() const { return nbLed_; }
    int32_t getStyle() const { return style_; }
    // How far (of the normalised range) the shown level may fall per redraw; 0 or less
    // lets it fall at once.
    void setDecreaseStepValue(float step) { decreaseStep_ = step; }
    float getDecreaseStepValue() const { return decreaseStep_; }
    // The normalised level drawn last, and the LEDs it lit.
    float getShownLevel() const { return shown_; }
    int32_t getLitLeds() const;

    void draw(CDrawContext* context) override;
    bool isDirty() const override;

private:
    SharedPointer<CBitmap> onBitmap_;
    SharedPointer<CBitmap> offBitmap_;
    int32_t nbLed_;
    int32_t style_;
    float decreaseStep_ = 0.1f;
    float shown_ = 0.f;
};

} // namespace vstgui
