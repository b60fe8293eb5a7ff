/*
 * Turns the toolkit's drawing calls into cairo paths, fills, strokes and text. Settings collect in
 * state_ and mostly reach cairo when something is drawn, through prepareStroke, prepareFill or
 * prepareText; origin and clip are applied as soon as they change. Shapes are first snapped by
 * align or alignRect, which depend on the current matrix. state_.clip and state_.offset are in
 * unscaled surface coordinates, so a clip stays in place when the origin moves.
 */
#include "platform/gui/CDrawContext.h"

#include "platform/gui/CBitmap.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace vstgui {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

CDrawContext::CDrawContext(cairo_surface_t* surface, double scaleFactor)
    : surface_(cairo_surface_reference(surface)), cr_(cairo_create(surface)),
      scaleFactor_(scaleFactor > 0 ? scaleFactor : 1.0) {
    double w = 0;
    double h = 0;
    if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE) {
        w = cairo_image_surface_get_width(surface);
        h = cairo_image_surface_get_height(surface);
    } else {
        double x1 = 0, y1 = 0;
        // Asked before applyMatrix, while the matrix is still the identity, so the extents are not
        // yet divided by scaleFactor_; that happens below. A 400 pixel wide image at scale 2 gives
        // a width of 200.
        cairo_clip_extents(cr_, &x1, &y1, &w, &h);
    }
    surfaceRect_ = CRect(0, 0, w / scaleFactor_, h / scaleFactor_);
    // No applyClip is needed here, because a new cairo context starts out without a clip of its
    // own.
    state_.clip = surfaceRect_;
    applyMatrix();
}

CDrawContext::~CDrawContext() {
    cairo_destroy(cr_);
    // Completes pending drawing so that code reading the surface's pixels directly sees it; then
    // the reference taken in the constructor is dropped.
    cairo_surface_flush(surface_);
    cairo_surface_destroy(surface_);
}

// Rebuilt from the identity each time, so changes of origin do not pile up in the matrix. Scaling
// comes before translation, which keeps the offset in unscaled units: an offset of 10 at scale 2
// moves by 20 pixels.
void CDrawContext::applyMatrix() {
    cairo_identity_matrix(cr_);
    cairo_scale(cr_, scaleFactor_, scaleFactor_);
    cairo_translate(cr_, state_.offset.x, state_.offset.y);
}

void CDrawContext::applyClip() {
    // cairo can only narrow an existing clip, so the old one is removed first. The offset is
    // subtracted because the matrix adds it again, which means applyMatrix must have run for the
    // current offset.
    cairo_reset_clip(cr_);
    CRect c = state_.clip;
    c.offsetInverse(state_.offset);
    cairo_rectangle(cr_, c.left, c.top, c.getWidth(), c.getHeight());
    cairo_clip(cr_);
}

void CDrawContext::setFont(CFontRef font, CCoord size, int32_t style) {
    state_.font = font ? font : kSystemFont;
    state_.fontSize = size;
    state_.fontStyle = style;
}

void CDrawContext::setGlobalAlpha(float alpha) { state_.globalAlpha = std::clamp(alpha, 0.f, 1.f); }

void CDrawContext::saveGlobalState() { stack_.push_back(state_); }

void CDrawContext::restoreGlobalState() {
    if (stack_.empty())
        return;
    state_ = std::move(stack_.back());
    stack_.pop_back();
    // The matrix goes first, since applyClip expresses the clip in the restored origin. The pen
    // position is not part of State and stays where it is.
    applyMatrix();
    applyClip();
}

void CDrawContext::setClipRect(const CRect& rect) {
    CRect c = rect;
    c.normalize();
    c.offset(state_.offset);
    // Bounded by the surface, not by the previous clip, so a new clip may be larger than the last
    // one.
    c.bound(surfaceRect_);
    state_.clip = c;
    applyClip();
}

CRect& CDrawContext::getClipRect(CRect& rect) const {
    rect = state_.clip;
    rect.offsetInverse(state_.offset);
    return rect;
}

// Subtracting the offset here cancels the one setClipRect adds, leaving exactly surfaceRect_.
void CDrawContext::resetClipRect() { setClipRect(CRect(surfaceRect_).offsetInverse(state_.offset)); }

CDrawContext::Transform::Transform(CDrawContext& context, const CPoint& offset) : context_(context), offset_(offset) {
    context_.state_.offset.offset(offset_);
    context_.applyMatrix();
}

// Takes the offset back by subtraction, so scopes must end in reverse order, and a state saved
// inside a scope must be restored before the scope ends.
CDrawContext::Transform::~Transform() {
    context_.state_.offset.offsetInverse(offset_);
    context_.applyMatrix();
}

void CDrawContext::setSourceColor(const CColor& c) {
    cairo_set_source_rgba(cr_, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0 * state_.globalAlpha);
}

bool CDrawContext::oddStrokeWidth() const {
    // Counts device pixels: a width of 1 is odd at scale 1 but even at scale 2. Widths below one
    // pixel count as 1.
    const long w = std::lround(std::max(1.0, state_.lineWidth * scaleFactor_));
    return (w % 2) == 1;
}

CPoint CDrawContext::align(const CPoint& p, bool stroke) const {
    if (!state_.drawMode.integralMode())
        return p;
    double x = p.x;
    double y = p.y;
    cairo_user_to_device(cr_, &x, &y);
    x = std::round(x);
    y = std::round(y);
    if (stroke && oddStrokeWidth()) {
        // An odd stroke centred on a pixel edge would half cover the pixels on both sides. At
        // scale 1 and width 1, x = 10 becomes 10.5 and the line fills exactly pixel 10.
        x += 0.5;
        y += 0.5;
    }
    cairo_device_to_user(cr_, &x, &y);
    return {x, y};
}

CRect CDrawContext::alignRect(const CRect& r) const {
    CRect n = r;
    n.normalize();
    if (!state_.drawMode.integralMode())
        return n;
    // Each corner is rounded by itself, not the size, so neighbours stay joined: 0 to 10.4 and
    // 10.4 to 20 both meet at 10.
    const CPoint tl = align(n.getTopLeft(), false);
    const CPoint br = align(n.getBottomRight(), false);
    return CRect(tl.x, tl.y, br.x, br.y);
}

void CDrawContext::prepareStroke() {
    setSourceColor(state_.frameColor);
    // A width of zero or less draws a line one device pixel wide.
    cairo_set_line_width(cr_, std::max(state_.lineWidth, 0.0) > 0 ? state_.lineWidth : 1.0 / scaleFactor_);
    cairo_set_antialias(cr_, state_.drawMode.antiAliased() ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
    switch (state_.lineStyle.cap) {
        case CLineStyle::kLineCapButt:
            // Whole-pixel lines include both end points, as raster lines do.
            cap = state_.drawMode.integralMode() ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT;
            break;
        case CLineStyle::kLineCapRound:
            cap = CAIRO_LINE_CAP_ROUND;
            break;
        case CLineStyle::kLineCapSquare:
            cap = CAIRO_LINE_CAP_SQUARE;
            break;
    }
    cairo_set_line_cap(cr_, cap);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
    std::vector<double> dashes;
    for (double d : state_.lineStyle.dashes)
        dashes.push_back(d * std::max(state_.lineWidth, 1.0));
    // An empty list turns dashing off, which also clears the pattern left by an earlier dashed
    // stroke.
    cairo_set_dash(cr_, dashes.data(), int(dashes.size()), 0);
}

void CDrawContext::prepareFill() {
    setSourceColor(state_.fillColor);
    cairo_set_antialias(cr_, state_.drawMode.antiAliased() ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void CDrawContext::finish(CDrawStyle style) {
    if (style == kDrawFilled || style == kDrawFilledAndStroked) {
        prepareFill();
        // Filling normally consumes the path; it is preserved here because the stroke below needs
        // it again.
        if (style == kDrawFilledAndStroked)
            cairo_fill_preserve(cr_);
        else
            cairo_fill(cr_);
    }
    if (style == kDrawStroked || style == kDrawFilledAndStroked) {
        prepareStroke();
        cairo_stroke(cr_);
    }
}

void CDrawContext::lineTo(const CPoint& p) {
    drawLine(penPosition_, p);
    penPosition_ = p;
}

void CDrawContext::drawLine(const CPoint& start, const CPoint& end) { drawLines({{start, end}}); }

void CDrawContext::drawLines(const LineList& lines) {
    if (lines.empty())
        return;
    // All segments go into one path and are stroked once, so with a translucent colour crossing
    // lines do not darken where they overlap.
    for (const auto& [a, b] : lines) {
        const CPoint p = align(a, true);
        const CPoint q = align(b, true);
        cairo_move_to(cr_, p.x, p.y);
        cairo_line_to(cr_, q.x, q.y);
    }
    prepareStroke();
    cairo_stroke(cr_);
}

void CDrawContext::drawPolyline(const PointList& points) {
    if (points.size() < 2)
        return;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CPoint p = align(points[i], true);
        if (i == 0)
            cairo_move_to(cr_, p.x, p.y);
        else
            cairo_line_to(cr_, p.x, p.y);
    }
    prepareStroke();
    cairo_stroke(cr_);
}

void CDrawContext::drawPolygon(const PointList& points, CDrawStyle style) {
    if (points.size() < 2)
        return;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CPoint p = align(points[i], style == kDrawStroked);
        if (i == 0)
            cairo_move_to(cr_, p.x, p.y);
        else
            cairo_line_to(cr_, p.x, p.y);
    }
    cairo_close_path(cr_);
    finish(style);
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style) {
    const CRect r = alignRect(rect);
    if (style != kDrawStroked) {
        cairo_rectangle(cr_, r.left, r.top, r.getWidth(), r.getHeight());
        prepareFill();
        cairo_fill(cr_);
    }
    if (style != kDrawFilled) {
        // The stroke lies inside the rectangle, so a frame drawn along a view stays in it.
        CRect s = r;
        const double half = std::max(state_.lineWidth, 1.0 / scaleFactor_) / 2;
        // A stroke is centred on its path, so half its width is taken off each side. For a
        // rectangle from 0 to 10 and width 1, the path runs from 0.5 to 9.5 and the ink covers 0
        // to 10.
        s.inset(half, half);
        if (s.getWidth() < 0 || s.getHeight() < 0)
            return;
        cairo_rectangle(cr_, s.left, s.top, s.getWidth(), s.getHeight());
        prepareStroke();
        // Must follow prepareStroke, which may have chosen a square cap. A closed outline has no
        // ends, so this matters only for dashes, which a square cap would lengthen.
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
        cairo_stroke(cr_);
    }
}

void CDrawContext::drawEllipse(const CRect& rect, CDrawStyle style) {
    CRect r = alignRect(rect);
    if (style != kDrawFilled) {
        const double half = std::max(state_.lineWidth, 1.0 / scaleFactor_) / 2;
        r.inset(half, half);
    }
    // A zero scale factor would put the cairo context into an error state that stops all later
    // drawing, so empty ellipses leave here.
    if (r.getWidth() <= 0 || r.getHeight() <= 0)
        return;
    cairo_save(cr_);
    cairo_translate(cr_, r.left + r.getWidth() / 2, r.top + r.getHeight() / 2);
    cairo_scale(cr_, r.getWidth() / 2, r.getHeight() / 2);
    cairo_new_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    // The path survives the restore, but the scaling does not; stroking under the scaling would
    // make the line thicker along the longer axis.
    cairo_restore(cr_);
    finish(style);
}

void CDrawContext::drawPoint(const CPoint& p, const CColor& color) {
    const CPoint a = align(p, false);
    cairo_rectangle(cr_, a.x, a.y, 1.0 / scaleFactor_, 1.0 / scaleFactor_);
    setSourceColor(color);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_fill(cr_);
}

void CDrawContext::clearRect(const CRect& rect) {
    const CRect r = alignRect(rect);
    cairo_save(cr_);
    // The save and restore around this keep the clearing operator from affecting later drawing.
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr_, r.left, r.top, r.getWidth(), r.getHeight());
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void CDrawContext::drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset, float alpha) {
    cairo_surface_t* pixels = bitmap ? bitmap->getSurface() : nullptr;
    if (!pixels)
        return;
    CRect d = dest;
    d.normalize();
    // Places the whole bitmap so that its point at offset falls on the corner of dest; the clip
    // hides the rest. With offset y 120 and dest top 10, the bitmap starts at -110 and its row 120
    // appears at 10.
    CPoint origin(d.left - offset.x, d.top - offset.y);
    const bool integral = state_.drawMode.integralMode();
    if (integral) {
        d = alignRect(d);
        origin = align(origin, false);
    }
    cairo_save(cr_);
    cairo_rectangle(cr_, d.left, d.top, d.getWidth(), d.getHeight());
    cairo_clip(cr_);
    cairo_set_source_surface(cr_, pixels, origin.x, origin.y);
    // Nearest keeps the source pixels sharp when they are enlarged; outside integral mode they are
    // blended.
    cairo_pattern_set_filter(cairo_get_source(cr_), integral ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    cairo_paint_with_alpha(cr_, std::clamp(alpha, 0.f, 1.f) * state_.globalAlpha);
    cairo_restore(cr_);
}

void CDrawContext::prepareText(bool antialias) {
    CFontDesc* font = state_.font.get();
    cairo_set_font_face(cr_, font->getFontFace());
    cairo_set_font_size(cr_, state_.fontSize > 0 ? state_.fontSize : font->getSize());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    // Without metric hinting, advances are not rounded to whole pixels, so measured widths scale
    // evenly with the font size.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    setSourceColor(state_.fontColor);
}

void CDrawContext::drawString(const std::string& text, const CRect& rect, CHoriTxtAlign align, bool antialias) {
    if (text.empty() || !state_.font->getFontFace())
        return;
    prepareText(antialias);
    cairo_font_extents_t fe{};
    cairo_font_extents(cr_, &fe);
    cairo_text_extents_t te{};
    cairo_text_extents(cr_, text.c_str(), &te);
    CRect r = rect;
    r.normalize();
    double x = r.left;
    if (align == kCenterText)
        x = r.left + (r.getWidth() - te.x_advance) / 2;
    else if (align == kRightText)
        x = r.right - te.x_advance;
    // Centres the span from ascent to descent, with y growing downwards. For height 20, ascent 10
    // and descent 4 the baseline is at top + 13, leaving 3 above and 3 below.
    const double y = r.top + (r.getHeight() + fe.ascent - fe.descent) / 2;
    drawString(text, CPoint(x, y), antialias);
}

void CDrawContext::drawString(const std::string& text, const CPoint& baseline, bool antialias) {
    if (text.empty() || !state_.font->getFontFace())
        return;
    prepareText(antialias);
    const CPoint p = align(baseline, false);
    cairo_move_to(cr_, p.x, p.y);
    cairo_show_text(cr_, text.c_str());
    // Showing text leaves a current point behind; dropping it keeps it out of the next shape's
    // path.
    cairo_new_path(cr_);
}

CCoord CDrawContext::getStringWidth(const std::string& text) {
    if (text.empty() || !state_.font->getFontFace())
        return 0;
    prepareText(true);
    cairo_text_extents_t te{};
    cairo_text_extents(cr_, text.c_str(), &te);
    // The advance, unlike the ink width, includes leading and trailing spaces, and it is the same
    // measure drawString uses to centre or right-align.
    return te.x_advance;
}

} // namespace vstgui
