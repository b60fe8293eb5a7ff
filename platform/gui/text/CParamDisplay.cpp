/*
 * Draws a control's value as text over a background and a frame. The setters here store a part of
 * the look and mark the view dirty; draw() then paints back, frame and text in that order and
 * clears the mark. Style bits steer these stages, and getDisplayText() turns the value into text
 * through an installed function or a plain decimal conversion. Derived views can replace single
 * stages and still use drawStyledText(), which does the clipping, line breaking and truncation.
 */
#include "platform/gui/text/CParamDisplay.h"

#include "platform/gui/CDrawContext.h"
#include "platform/gui/text/Utf8.h"

#include <cmath>
#include <cstdio>

namespace vstgui {

namespace {
// Radius of kRoundRectStyle when no radius was set.
constexpr CCoord kDefaultRoundRadius = 6;
} // namespace

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, int32_t style)
    : CControl(size, nullptr, -1, -1, background), style_(style) {
    setWantsFocus(false);
}

// Each field is copied by name. A field added to the class has to be added here too, or copies
// made by newCopy() start with its default.
CParamDisplay::CParamDisplay(const CParamDisplay& o)
    : CControl(o), style_(o.style_), font_(o.font_), fontColor_(o.fontColor_), backColor_(o.backColor_),
      frameColor_(o.frameColor_), shadowColor_(o.shadowColor_), horiAlign_(o.horiAlign_), textInset_(o.textInset_),
      roundRectRadius_(o.roundRectRadius_), frameWidth_(o.frameWidth_), antialias_(o.antialias_),
      truncateMode_(o.truncateMode_), precision_(o.precision_), valueToString_(o.valueToString_) {}

void CParamDisplay::setStyle(int32_t style) {
    if (style_ == style)
        return;
    style_ = style;
    setDirty();
}

void CParamDisplay::setFont(CFontRef font) {
    // Null selects kNormalFont, so the drawing code can use font_ without a check.
    font_ = font ? font : kNormalFont;
    setDirty();
}

void CParamDisplay::setFontColor(const CColor& color) {
    if (fontColor_ != color) {
        fontColor_ = color;
        setDirty();
    }
}

void CParamDisplay::setBackColor(const CColor& color) {
    if (backColor_ != color) {
        backColor_ = color;
        setDirty();
    }
}

void CParamDisplay::setFrameColor(const CColor& color) {
    if (frameColor_ != color) {
        frameColor_ = color;
        setDirty();
    }
}

void CParamDisplay::setShadowColor(const CColor& color) {
    if (shadowColor_ != color) {
        shadowColor_ = color;
        setDirty();
    }
}

void CParamDisplay::setHoriAlign(CHoriTxtAlign align) {
    if (horiAlign_ != align) {
        horiAlign_ = align;
        setDirty();
    }
}

void CParamDisplay::setTextInset(const CPoint& inset) {
    if (textInset_ != inset) {
        textInset_ = inset;
        setDirty();
    }
}

void CParamDisplay::setRoundRectRadius(CCoord radius) {
    // Negative radii become 0, which means that none was set: effectiveRadius() then lets the
    // style decide.
    radius = std::max(radius, CCoord(0));
    if (roundRectRadius_ != radius) {
        roundRectRadius_ = radius;
        setDirty();
    }
}

void CParamDisplay::setFrameWidth(CCoord width) {
    width = std::max(width, CCoord(0));
    if (frameWidth_ != width) {
        frameWidth_ = width;
        setDirty();
    }
}

void CParamDisplay::setTextTruncateMode(text::Truncate mode) {
    if (truncateMode_ != mode) {
        truncateMode_ = mode;
        setDirty();
    }
}

void CParamDisplay::setPrecision(uint8_t precision) {
    // More than a handful of decimals only shows float noise.
    precision_ = std::min<uint8_t>(precision, 8);
    setDirty();
}

void CParamDisplay::setValue(float value) {
    const float old = getValue();
    CControl::setValue(value);
    // Compared with what the base class stored, not with the argument, so a call that leaves the
    // stored value as it was causes no redraw.
    if (getValue() != old)
        setDirty();
}

std::string CParamDisplay::getDisplayText() const {
    std::string result;
    // The function may decline by returning false; whatever it wrote to the result is then
    // dropped. The cast is needed because its signature takes a display that is not const.
    if (valueToString_ && valueToString_(getValue(), result, const_cast<CParamDisplay*>(this)))
        return utf8::sanitize(result);
    // Large enough for any finite float: a sign, 39 digits, the point, at most 8 decimals and the
    // terminator make 50 characters. With precision_ 2 the value 0.5 becomes "0.50".
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", int(precision_), double(getValue()));
    return buffer;
}

CCoord CParamDisplay::effectiveRadius() const {
    // A radius that was set rounds the corners even without kRoundRectStyle; the style alone gives
    // the default of 6.
    if (roundRectRadius_ > 0)
        return roundRectRadius_;
    return (style_ & kRoundRectStyle) ? kDefaultRoundRadius : 0;
}

bool CParamDisplay::drawsFrame() const {
    // Answers for the plain frame only. The two bevel styles exclude it because drawFrame() draws
    // their edges itself before it asks here.
    return !(style_ & (kNoFrame | k3DIn | k3DOut)) && frameWidth_ > 0;
}

CRect CParamDisplay::getTextRect() const {
    CRect r = getViewSize();
    r.inset(textInset_);
    return r;
}

void CParamDisplay::draw(CDrawContext* context) {
    if (!(style_ & kNoDrawStyle)) {
        context->saveGlobalState();
        drawBack(context);
        drawFrame(context);
        if (!(style_ & kNoTextStyle))
            drawStyledText(context, getDisplayText(), getTextRect());
        context->restoreGlobalState();
    }
    // Also reached when kNoDrawStyle skips the drawing; otherwise such a view would stay dirty.
    setDirty(false);
}

void CParamDisplay::drawBack(CDrawContext* context) {
    // A bitmap takes the place of the colour fill and is drawn before transparency is looked at.
    // drawFrame() leaves the frame out for a bitmap as well.
    if (CBitmap* bitmap = getBackground()) {
        bitmap->draw(context, getViewSize(), getBackOffset());
        return;
    }
    if (getTransparency())
        return;
    context->setFillColor(backColor_);
    if (const CCoord radius = effectiveRadius(); radius > 0) {
        context->setDrawMode(kAntiAliasing);
        text::drawRoundRect(context, getViewSize(), radius, kDrawFilled);
    } else {
        context->setDrawMode(kAliasing);
        context->drawRect(getViewSize(), kDrawFilled);
    }
}

void CParamDisplay::drawFrame(CDrawContext* context) {
    if (getTransparency() || getBackground())
        return;
    const CRect r = getViewSize();
    if (style_ & (k3DIn | k3DOut)) {
        // A bevel: light on the lit edges, the frame colour on the others.
        const CColor light = (style_ & k3DIn) ? frameColor_ : kWhiteCColor;
        const CColor dark = (style_ & k3DIn) ? kWhiteCColor : frameColor_;
        context->setDrawMode(kAliasing);
        context->setLineWidth(1);
        context->setFrameColor(light);
        // The right and bottom lines lie one pixel in, because the rectangle's far edges are
        // outside the view: a width of 100 puts them at x 0 and 99.
        context->drawLine({r.left, r.bottom - 1}, {r.left, r.top});
        context->drawLine({r.left, r.top}, {r.right - 1, r.top});
        context->setFrameColor(dark);
        context->drawLine({r.right - 1, r.top}, {r.right - 1, r.bottom - 1});
        context->drawLine({r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1});
        return;
    }
    if (!drawsFrame())
        return;
    context->setFrameColor(frameColor_);
    context->setLineWidth(frameWidth_);
    if (const CCoord radius = effectiveRadius(); radius > 0) {
        context->setDrawMode(kAntiAliasing);
        text::drawRoundRect(context, r, radius, kDrawStroked);
    } else {
        context->setDrawMode(kAliasing);
        context->drawRect(r, kDrawStroked);
    }
}

void CParamDisplay::drawStyledText(CDrawContext* context, const std::string& rawText, const CRect& rect) {
    if (rawText.empty() || rect.isEmpty())
        return;
    const std::string text = utf8::sanitize(rawText);
    CFontRef font = font_.get();
    context->saveGlobalState();
    CRect clip;
    context->getClipRect(clip);
    // Narrows the clip already in force instead of replacing it, so text does not leave the view
    // or the region being redrawn. The restore at the end brings the old clip back.
    clip.bound(getViewSize());
    context->setClipRect(clip);
    context->setFont(font);

    std::vector<std::pair<std::string, CRect>> lines;
    if (style_ & kMultiLineStyle) {
        const text::FontExtents fe = text::fontExtents(font);
        CCoord top = rect.top;
        for (const auto& range : text::breakLines(font, text, rect.getWidth())) {
            lines.emplace_back(text.substr(range.begin, range.end - range.begin),
                               CRect(rect.left, top, rect.right, top + fe.lineHeight));
            top += fe.lineHeight;
            // Tested after adding, so a last line that fits only in part is still drawn and cut by
            // the clip. With a line height of 14 and a height of 30, lines start at 0, 14 and 28,
            // and the loop stops at 42.
            if (top >= rect.bottom)
                break;
        }
    } else {
        lines.emplace_back(text::truncate(font, text, rect.getWidth(), truncateMode_), rect);
    }
    for (const auto& [line, lineRect] : lines) {
        // The shadow goes first so that the text covers it. It is drawn in a shifted copy of the
        // rectangle, and the text keeps its place.
        if (style_ & kShadowText) {
            context->setFontColor(shadowColor_);
            context->drawString(line, CRect(lineRect).offset(1, 1), horiAlign_, antialias_);
        }
        context->setFontColor(fontColor_);
        context->drawString(line, lineRect, horiAlign_, antialias_);
    }
    context->restoreGlobalState();
}

} // namespace vstgui
