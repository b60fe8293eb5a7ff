#pragma once

#include "platform/gui/CBaseObject.h"
#include "platform/gui/CColor.h"
#include "platform/gui/CFontDesc.h"
#include "platform/gui/CRect.h"

#include <string>
#include <utility>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace vstgui {

class CBitmap;

using LinePair = std::pair<CPoint, CPoint>;
using LineList = std::vector<LinePair>;
using PointList = std::vector<CPoint>;

struct CLineStyle {
    enum LineCap { kLineCapButt, kLineCapRound, kLineCapSquare };
    LineCap cap = kLineCapButt;
    std::vector<double> dashes; // on/off lengths in line widths; empty: solid

    bool operator==(const CLineStyle& o) const { return cap == o.cap && dashes == o.dashes; }
};
inline const CLineStyle kLineSolid{};
inline const CLineStyle kLineOnOffDash{CLineStyle::kLineCapButt, {1.0, 1.0}};

// Draws into a cairo surface: a frame's image or window, or an offscreen bitmap. Every
// view draws through it in its parent's coordinates; containers move the origin with
// Transform. In the default (integral) mode shapes snap to whole pixels: filled shapes
// cover the pixels inside their edges, stroked rectangles and ellipses lie inside their
// rectangle, and lines of odd width run along pixel centres.
class CDrawContext : public CBaseObject {
public:
    // surface is referenced for the context's life; scaleFactor maps coordinates to pixels.
    CDrawContext(cairo_surface_t* surface, double scaleFactor = 1.0);
    ~CDrawContext() override;
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    double getScaleFactor() const { return scaleFactor_; }

    void setLineWidth(CCoord width) { state_.lineWidth = width; }
    CCoord getLineWidth() const { return state_.lineWidth; }
    void setLineStyle(const CLineStyle& style) { state_.lineStyle = style; }
    const CLineStyle& getLineStyle() const { return state_.lineStyle; }
    void setDrawMode(CDrawMode mode) { state_.drawMode = mode; }
    CDrawMode getDrawMode() const { return state_.drawMode; }
    void setFrameColor(const CColor& color) { state_.frameColor = color; }
    CColor getFrameColor() const { return state_.frameColor; }
    void setFillColor(const CColor& color) { state_.fillColor = color; }
    CColor getFillColor() const { return state_.fillColor; }
    void setFontColor(const CColor& color) { state_.fontColor = color; }
    CColor getFontColor() const { return state_.fontColor; }
    // size 0 keeps the font's own size; style -1 keeps its own face bits.
    void setFont(CFontRef font, CCoord size = 0, int32_t style = -1);
    CFontRef getFont() const { return state_.font.get(); }
    // Multiplies every colour and bitmap drawn (0 to 1).
    void setGlobalAlpha(float alpha);
    float getGlobalAlpha() const { return state_.globalAlpha; }

    // Pushes or pops colours, line and font settings, mode, alpha, clip and origin.
    void saveGlobalState();
    void restoreGlobalState();

    // Clipping in current coordinates; setClipRect replaces (never widens past the
    // surface), resetClipRect clips to the whole surface.
    void setClipRect(const CRect& rect);
    CRect& getClipRect(CRect& rect) const;
    void resetClipRect();

    void moveTo(const CPoint& p) { penPosition_ = p; }
    void lineTo(const CPoint& p);
    void drawLine(const CPoint& start, const CPoint& end);
    void drawLine(const LinePair& line) { drawLine(line.first, line.second); }
    void drawLines(const LineList& lines);
    // Open line through the points.
    void drawPolyline(const PointList& points);
    // Closed shape through the points.
    void drawPolygon(const PointList& points, CDrawStyle style = kDrawStroked);
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked);
    void drawPoint(const CPoint& p, const CColor& color);
    // Makes the rectangle fully transparent.
    void clearRect(const CRect& rect);
    // Draws the bitmap's pixels starting at offset into dest, scaled by alpha.
    void drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint(), float alpha = 1.f);

    // Text in the font colour: in a rectangle (centred vertically on the font's ascent and
    // descent), or with its baseline starting at a point.
    void drawString(const std::string& text, const CRect& rect, CHoriTxtAlign align = kCenterText,
                    bool antialias = true);
    void drawString(const std::string& text, const CPoint& baseline, bool antialias = true);
    CCoord getStringWidth(const std::string& text);

    // Moves the origin for a scope (a container drawing its children).
    class Transform {
    public:
        Transform(CDrawContext& context, const CPoint& offset);
        ~Transform();
        Transform(const Transform&) = delete;
        Transform& operator=(const Transform&) = delete;

    private:
        CDrawContext& context_;
        CPoint offset_;
    };
    // Origin of the current coordinates in the surface's (unscaled) coordinates.
    CPoint getOffset() const { return state_.offset; }

    // For drawing the toolkit does not offer; leave the cairo state as found.
    cairo_t* getCairo() const { return cr_; }
    cairo_surface_t* getSurface() const { return surface_; }

private:
    struct State {
        CColor frameColor = kBlackCColor;
        CColor fillColor = kWhiteCColor;
        CColor fontColor = kWhiteCColor;
        CCoord lineWidth = 1;
        CLineStyle lineStyle;
        CDrawMode drawMode{kAliasing};
        SharedPointer<CFontDesc> font{kSystemFont};
        CCoord fontSize = 0;
        int32_t fontStyle = -1;
        float globalAlpha = 1.f;
        CRect clip; // surface coordinates, unscaled
        CPoint offset;
    };

    void applyMatrix();
    void applyClip();
    void setSourceColor(const CColor& color);
    void prepareStroke();
    void prepareFill();
    void prepareText(bool antialias);
    // Snaps a point to whole device pixels (plus half a pixel for odd stroke widths).
    CPoint align(const CPoint& p, bool stroke) const;
    CRect alignRect(const CRect& r) const;
    bool oddStrokeWidth() const;
    void finish(CDrawStyle style);

    cairo_surface_t* surface_;
    cairo_t* cr_;
    double scaleFactor_;
    CRect surfaceRect_;
    CPoint penPosition_;
    State state_;
    std::vector<State> stack_;
};

} // namespace vstgui
