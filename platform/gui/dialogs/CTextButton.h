#pragma once

#include "platform/gui/CColor.h"
#include "platform/gui/CControl.h"
#include "platform/gui/CFontDesc.h"

#include <string>

namespace vstgui {

// A button drawn from colours with a title: a rounded, framed rectangle that lights up
// while it is pressed (kick style) or while it is on (on/off style).
// Kick: the press sets the value to 1 and the release to 0, each reported to the
// listener, so a listener acting on the press acts once per click. On/off: each press
// toggles the value and reports it.
class CTextButton : public CControl {
public:
    enum Style : int32_t { kKickStyle = 0, kOnOffStyle = 1 };

    CTextButton(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
                UTF8StringPtr title = nullptr, Style style = kKickStyle);

    void setTitle(const std::string& title);
    const std::string& getTitle() const { return title_; }
    void setStyle(Style style) { style_ = style; }
    Style getStyle() const { return style_; }
    void setFont(CFontRef font);
    CFontRef getFont() const { return font_.get(); }
    void setTextAlignment(CHoriTxtAlign align);
    CHoriTxtAlign getTextAlignment() const { return align_; }

    // Normal colours and the ones shown while lit.
    void setTextColor(const CColor& color) { set(textColor_, color); }
    CColor getTextColor() const { return textColor_; }
    void setTextColorHighlighted(const CColor& color) { set(textColorHighlighted_, color); }
    CColor getTextColorHighlighted() const { return textColorHighlighted_; }
    void setBackColor(const CColor& color) { set(backColor_, color); }
    CColor getBackColor() const { return backColor_; }
    void setBackColorHighlighted(const CColor& color) { set(backColorHighlighted_, color); }
    CColor getBackColorHighlighted() const { return backColorHighlighted_; }
    void setFrameColor(const CColor& color) { set(frameColor_, color); }
    CColor getFrameColor() const { return frameColor_; }
    void setFrameColorHighlighted(const CColor& color) { set(frameColorHighlighted_, color); }
    CColor getFrameColorHighlighted() const { return frameColorHighlighted_; }
    void setFrameWidth(CCoord width);
    CCoord getFrameWidth() const { return frameWidth_; }
    void setRoundRadius(CCoord radius);
    // Room kept free right of the title (for a mark a derived button draws there).
    void setTitleRightInset(CCoord inset);
    CCoord getRoundRadius() const { return roundRadius_; }

    // Drawn lit: pressed (kick) or on (on/off).
    bool isHighlighted() const { return getValue() > 0.5f; }
    // As a click does it: press and release (kick) or toggle (on/off).
    void activate();

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    // Space and Return press the button while it has the focus.
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    CView* newCopy() const override { return new CTextButton(*this); }

protected:
    CTextButton(const CTextButton& other) = default;

private:
    void set(CColor& field, const CColor& color);
    void report(float value);

    std::string title_;
    Style style_;
    SharedPointer<CFontDesc> font_{kSystemFont};
    CHoriTxtAlign align_ = kCenterText;
    CColor textColor_ = kBlackCColor;
    CColor textColorHighlighted_ = kWhiteCColor;
    CColor backColor_{220, 220, 220, 255};
    CColor backColorHighlighted_{90, 90, 90, 255};
    CColor frameColor_ = kBlackCColor;
    CColor frameColorHighlighted_ = kBlackCColor;
    CCoord frameWidth_ = 1;
    CCoord roundRadius_ = 6;
    CCoord titleRightInset_ = 0;
    bool pressed_ = false;
};

} // namespace vstgui
