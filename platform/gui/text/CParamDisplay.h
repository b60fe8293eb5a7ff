#pragma once

#include "platform/gui/CColor.h"
#include "platform/gui/CControl.h"
#include "platform/gui/CFontDesc.h"
#include "platform/gui/text/TextLayout.h"

#include <functional>
#include <string>

namespace vstgui {

// Style bits of the text views (displays, labels, text edits, option menus). The values
// are part of the editor's contract: panels pass them as numbers.
// Plain integers, so that bits of the text views and of the option menus combine freely.
inline constexpr int32_t kShadowText = 1 << 0;        // the text gets a shadow one pixel down and right
inline constexpr int32_t k3DIn = 1 << 1;              // a sunken edge instead of the frame
inline constexpr int32_t k3DOut = 1 << 2;             // a raised edge instead of the frame
inline constexpr int32_t kNoTextStyle = 1 << 3;       // no text is drawn (a picture or another view shows it)
inline constexpr int32_t kNoDrawStyle = 1 << 4;       // nothing is drawn
inline constexpr int32_t kRoundRectStyle = 1 << 5;    // rounded background and frame
inline constexpr int32_t kNoFrame = 1 << 6;           // no frame
inline constexpr int32_t kDoubleClickStyle = 1 << 7;  // text edits start editing on a double click only
inline constexpr int32_t kMultiLineStyle = 1 << 8;    // text broken into lines at line feeds and to the width

// A control that shows its value as text: background (colour or bitmap), frame and
// text in a font, colour and alignment. Transparent displays draw neither background
// nor frame. The text comes from the value through a conversion (two decimals unless
// one is set); derived views show their own text.
class CParamDisplay : public CControl {
public:
    // Gives the text for a value; false falls back to the default conversion.
    using ValueToString = std::function<bool(float value, std::string& result, CParamDisplay* display)>;

    explicit CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);
    CView* newCopy() const override { return new CParamDisplay(*this); }

    virtual void setStyle(int32_t style);
    int32_t getStyle() const { return style_; }
    virtual void setFont(CFontRef font);
    CFontRef getFont() const { return font_.get(); }
    void setFontColor(const CColor& color);
    CColor getFontColor() const { return fontColor_; }
    void setBackColor(const CColor& color);
    CColor getBackColor() const { return backColor_; }
    void setFrameColor(const CColor& color);
    CColor getFrameColor() const { return frameColor_; }
    void setShadowColor(const CColor& color);
    CColor getShadowColor() const { return shadowColor_; }
    void setHoriAlign(CHoriTxtAlign align);
    CHoriTxtAlign getHoriAlign() const { return horiAlign_; }
    // Space kept free between the view's edges and its text.
    void setTextInset(const CPoint& inset);
    CPoint getTextInset() const { return textInset_; }
    void setRoundRectRadius(CCoord radius);
    CCoord getRoundRectRadius() const { return roundRectRadius_; }
    void setFrameWidth(CCoord width);
    CCoord getFrameWidth() const { return frameWidth_; }
    void setAntialias(bool state) { antialias_ = state; }
    bool getAntialias() const { return antialias_; }
    // Where a single line that is too wide is cut ("..." marks the cut); none by default.
    void setTextTruncateMode(text::Truncate mode);
    text::Truncate getTextTruncateMode() const { return truncateMode_; }

    void setValueToStringFunction(ValueToString f) { valueToString_ = std::move(f); }
    // Decimals of the default conversion.
    void setPrecision(uint8_t precision);
    uint8_t getPrecision() const { return precision_; }

    void setValue(float value) override;
    void draw(CDrawContext* context) override;

    // The text the display shows now (for a display: its value converted).
    virtual std::string getDisplayText() const;

protected:
    CParamDisplay(const CParamDisplay& other);

    // Background and frame, then the text; derived views draw more between or after.
    virtual void drawBack(CDrawContext* context);
    virtual void drawFrame(CDrawContext* context);
    // The text inside rect (in the parent's coordinates), in the display's font and colours.
    void drawStyledText(CDrawContext* context, const std::string& text, const CRect& rect);
    // The view's rectangle less the text inset.
    CRect getTextRect() const;
    // Rounded corners are drawn with this radius (0: square).
    CCoord effectiveRadius() const;
    // Whether the frame is drawn at all.
    bool drawsFrame() const;

private:
    int32_t style_ = 0;
    SharedPointer<CFontDesc> font_{kNormalFont};
    CColor fontColor_ = kWhiteCColor;
    CColor backColor_ = kBlackCColor;
    CColor frameColor_ = kBlackCColor;
    CColor shadowColor_ = kRedCColor;
    CHoriTxtAlign horiAlign_ = kCenterText;
    CPoint textInset_;
    CCoord roundRectRadius_ = 0;
    CCoord frameWidth_ = 1;
    bool antialias_ = true;
    text::Truncate truncateMode_ = text::Truncate::kNone;
    uint8_t precision_ = 2;
    ValueToString valueToString_;
};

} // namespace vstgui
