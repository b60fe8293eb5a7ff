/*
 * Shows a level without reporting to a listener, and animates its fall by redrawing. Each draw
 * moves shown_ towards the value, and isDirty stays true until the two are equal, which asks for
 * the next draw. The lit length follows shown_, not the value itself.
 */
#include "platform/gui/controls/CVuMeter.h"

#include "platform/gui/CBitmap.h"

#include <algorithm>
#include <cmath>

namespace vstgui {

CVuMeter::CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t nbLed, int32_t style)
    : CControl(size, nullptr, 0, -1), onBitmap_(onBitmap), offBitmap_(offBitmap), nbLed_(nbLed < 1 ? 1 : nbLed),
      style_(style) {
    setWantsFocus(false);
}

void CVuMeter::setOnBitmap(CBitmap* bitmap) {
    onBitmap_ = bitmap;
    setDirty();
}

void CVuMeter::setOffBitmap(CBitmap* bitmap) {
    offBitmap_ = bitmap;
    setDirty();
}

// Rounds to the nearest LED: with 10 LEDs, 0.34 lights 3 and 0.36 lights 4.
int32_t CVuMeter::getLitLeds() const { return std::clamp(int32_t(std::floor(shown_ * nbLed_ + 0.5f)), 0, nbLed_); }

bool CVuMeter::isDirty() const { return shown_ != getValueNormalized() || CControl::isDirty(); }

void CVuMeter::draw(CDrawContext* context) {
    const float target = getValueNormalized();
    // With a step of 0.1, a drop from 1 to 0.75 shows 0.9, 0.8, then 0.75. The max lands exactly
    // on the target, which the equality test in isDirty needs to come to rest.
    shown_ = (target < shown_ && decreaseStep_ > 0) ? std::max(target, shown_ - decreaseStep_) : target;

    const CRect& r = getViewSize();
    const bool horizontal = (style_ & kHorizontal) != 0;
    const CCoord length = horizontal ? r.getWidth() : r.getHeight();
    // Uses the shown_ just updated, in whole LEDs: 4 of 10 on a length of 100 give 40.
    const CCoord lit = length * getLitLeds() / nbLed_;
    // Lit from the left or the bottom; each part is cut from its picture at the same place.
    CRect on = r, off = r;
    if (horizontal) {
        on.right = off.left = r.left + lit;
    } else {
        on.top = off.bottom = r.bottom - lit;
    }
    // In a vertical meter 100 high with 40 lit, the lit part starts 60 down, so its picture is
    // read from 60 too.
    const CPoint onSource = horizontal ? CPoint() : CPoint(0, on.top - r.top);
    const CPoint offSource = horizontal ? CPoint(lit, 0) : CPoint();
    if (onBitmap_ && !on.isEmpty())
        onBitmap_->draw(context, on, onSource);
    if (offBitmap_ && !off.isEmpty())
        offBitmap_->draw(context, off, offSource);
    setDirty(false);
}

} // namespace vstgui
