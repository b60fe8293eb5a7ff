#pragma once

#include "platform/gui/CColor.h"
#include "platform/gui/CControl.h"
#include "platform/gui/CFontDesc.h"

#include <string>

namespace vstgui {

// A check box with its title to the right: a click on the box or the title switches it
// between off (the minimum) and on (the maximum) when the button is let go over it, so a
// press dragged away changes nothing. Return (or Enter) switches it from the keyboard.
// The box is drawn from a bitmap of two images stacked (off, on), vertically centred at
// the left; without one it is drawn as a frame with a tick in the font colour.
class CCheckBox : public CControl {
public:
    CCheckBox(const CRect& size, IControlListener* listener, int32_t tag, int32_t parameterIndex, CBitmap* bitmap,
              std::string title = {});

    void setTitle(std::string title);
    const std::string& getTitle() const { return title_; }
    void setFont(CFontRef font);
    CFontRef getFont() const { return font_.get(); }
    void setFontColor(const CColor& color);
    CColor getFontColor() const { return fontColor_; }
    bool isChecked() const { return getValueNormalized() >= 0.5f; }
    // The box's rectangle, in the parent's coordinates.
    CRect getBoxRect() const;

    void draw(CDrawContext* context) override;
    // Makes the view as wide as the box, the gap and the title.
    bool sizeToFit() override;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;

private:
    CPoint boxSize() const;
    CCoord titleGap() const { return std::max<CCoord>(4, boxSize().x / 2); }
    void toggle();

    std::string title_;
    SharedPointer<CFontDesc> font_{kNormalFont};
    CColor fontColor_ = kWhiteCColor;
    bool mouseHeld_ = false;
    // While held: whether the pointer is over the box, which shows the press.
    bool pressedInside_ = false;
};

} // namespace vstgui
