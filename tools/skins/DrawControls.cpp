/*
 * Paints one frame of a control's picture. drawControl turns the frame number into a value from 0
 * to 1 for knobs, wheels and bars, or hands it on as a state for buttons, lamps, tabs and glyphs,
 * and calls the helper for the picture's kind. Button words go through captionIn, which replaces
 * an ink that would not stand out from its fill. stateButton, captionIn and textOn also serve the
 * browser's pictures, so a change to them shows there too. visibleBottom reports how low a knob's
 * drawing reaches and shares knobRings with the drawing itself.
 */
#include "tools/skins/Drawing.h"

#include "resources/SkinAtlas.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace orvik::skins {

namespace {

constexpr double kControlsPi = 3.14159265358979323846;
constexpr double kArcStart = 0.75 * kControlsPi; // lower left
// 270 degrees, which leaves the opening at the bottom. Half way, 0.75 pi + 0.75 pi = 1.5 pi points
// straight up, where a bipolar knob's arc begins.
constexpr double kArcSweep = 1.5 * kControlsPi;  // to lower right, clockwise
const Rgb kControlsBlack = rgb(0x000000);
const Rgb kControlsWhite = rgb(0xffffff);

// Cuts a caption at its bars. The list starts with one empty part, so even an empty caption gives
// one element and callers may use the first and last part without a check. Empty parts are kept:
// "-||+" gives three. The caption must not be null.
std::vector<std::string> split(const char* caption)
{
    std::vector<std::string> parts(1);
    for (const char* c = caption; *c; ++c) {
        if (*c == '|')
            parts.emplace_back();
        else
            parts.back() += *c;
    }
    return parts;
}

// The first frame gives 0 and the last exactly 1: frame 2 of 5 is 2 / 4 = 0.5. A picture with a
// single frame gives 0 instead of dividing by zero.
double frameValue(int frame, int frames)
{
    return frames > 1 ? double(frame) / (frames - 1) : 0.0;
}

void arc(Painter& p, double cx, double cy, double r, double a1, double a2, Rgb c, double width)
{
    // cairo_arc raises an end angle that is below the start by full turns, so without the swap a
    // bipolar knob left of its middle would be lit the long way round. At a value of 0.25 the
    // angle is 1.125 pi, below the start of 1.5 pi.
    if (a2 < a1)
        std::swap(a1, a2);
    // No arc for an empty span, so a knob at its zero point shows the bare track.
    if (a2 - a1 < 1e-6)
        return;
    p.colour(c);
    cairo_t* cr = p.cr();
    // Without a new sub-path, cairo would join the current point, if there is one, to the start of
    // the arc by a straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, a1, a2);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

enum class KnobLook { Main, Bipolar, Alt, Macro, Small };

KnobLook knobLook(Kind kind)
{
    switch (kind) {
    case Kind::BipolarKnob: return KnobLook::Bipolar;
    case Kind::AltKnob: return KnobLook::Alt;
    case Kind::MacroKnob: return KnobLook::Macro;
    case Kind::SmallKnob: return KnobLook::Small;
    // Kind::Knob comes here too.
    default: return KnobLook::Main;
    }
}

// A knob's rings, for a picture s pixels square.
struct KnobRings {
    double arcWidth;
    double rArc;  // middle of the value arc
    double rBody;
};

// Works from the outside in: the arc's outer edge stays 1 pixel inside the picture, and a gap of
// 2.5, or 4 for Alt, separates its inner edge from the body. A Main knob of 40 pixels has its arc
// at 17.25 and a body of 13. The picture must be larger than 15 pixels for the body's radius to
// stay positive in every look.
KnobRings knobRings(KnobLook look, double s)
{
    double arcWidth = look == KnobLook::Macro ? 4 : look == KnobLook::Small ? 2.5
                      : look == KnobLook::Alt ? 2.5 : 3.5;
    return {arcWidth, s / 2 - arcWidth / 2 - 1, s / 2 - arcWidth - (look == KnobLook::Alt ? 5 : 3.5)};
}

// A flat knob: a ring track with the value arc around a shaded body and a pointer.
void knob(Painter& p, const Palette& pal, Rect c, double v, KnobLook look)
{
    double s = std::min(c.w, c.h);
    double cx = c.x + c.w / 2;
    double cy = c.y + c.h / 2;
    const KnobRings rings = knobRings(look, s);
    double arcWidth = rings.arcWidth;
    double rArc = rings.rArc;
    Rgb lit = look == KnobLook::Macro ? pal.accent2 : pal.accent;
    // The track goes first at full length; the lit arc then covers part of it with the same radius
    // and width.
    arc(p, cx, cy, rArc, kArcStart, kArcStart + kArcSweep, pal.track, arcWidth);
    // The lit arc and the pointer both use this angle, so they end at the same place.
    double angle = kArcStart + kArcSweep * v;
    if (look == KnobLook::Bipolar)
        arc(p, cx, cy, rArc, 1.5 * kControlsPi, angle, lit, arcWidth);
    else
        arc(p, cx, cy, rArc, kArcStart, angle, lit, arcWidth);

    double rBody = rings.rBody;
    cairo_t* cr = p.cr();
    // The gradient runs from the top to the bottom of the body rather than of the picture, so the
    // full light and dark tones fall on the body's edges.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - rBody, 0, cy + rBody);
    Rgb top = mix(pal.knobBody, kControlsWhite, 0.12);
    Rgb bottom = mix(pal.knobBody, kControlsBlack, 0.18);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
    cairo_set_source(cr, g);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, rBody, 0, 2 * kControlsPi);
    cairo_fill(cr);
    // The context holds its own reference to the pattern set as source; this releases the one made
    // here.
    cairo_pattern_destroy(g);
    p.ring(cx, cy, rBody - 0.5, pal.knobEdge, 1);

    double dx = std::cos(angle);
    double dy = std::sin(angle);
    if (look == KnobLook::Alt) {
        // Alt marks its value with a dot instead of a line. The lower limit of 1.6 keeps it
        // visible on small pictures.
        p.circle(cx + dx * rBody * 0.62, cy + dy * rBody * 0.62, std::max(1.6, s * 0.06), lit);
    } else {
        double w = look == KnobLook::Small ? 1.6 : std::max(2.0, s * 0.05);
        p.line(cx + dx * rBody * 0.3, cy + dy * rBody * 0.3, cx + dx * rBody * 0.85,
               cy + dy * rBody * 0.85, pal.knobPointer, w);
    }
}

// Pitch and modulation wheel: a slot with a ribbed cylinder and a lit marker.
void wheel(Painter& p, const Palette& pal, Rect c, double v)
{
    p.fillRound(c, 5, pal.track);
    // What is left around the body is the slot. The sizes below are measured from the body, not
    // from c.
    Rect body = c.inset(4, 4);
    cairo_t* cr = p.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, body.y, 0, body.bottom());
    Rgb dark = mix(pal.knobBody, kControlsBlack, 0.45);
    Rgb light = mix(pal.knobBody, kControlsWhite, 0.15);
    cairo_pattern_add_color_stop_rgb(g, 0, dark.r / 255.0, dark.g / 255.0, dark.b / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 0.5, light.r / 255.0, light.g / 255.0, light.b / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r / 255.0, dark.g / 255.0, dark.b / 255.0);
    cairo_set_source(cr, g);
    p.roundRectPath(body, 3);
    cairo_fill(cr);
    cairo_pattern_destroy(g);

    // The clip keeps the ribs, which start above the body and run past its end, and the marker
    // inside the rounded shape. The restore lifts it again.
    cairo_save(cr);
    p.roundRectPath(body, 3);
    cairo_clip(cr);
    // Over the whole range the ribs move up by 30 pixels, five times their spacing of 6, so they
    // stand in the same place at both ends of the travel.
    double phase = (1 - v) * 30;
    for (double y = body.y - 6 + std::fmod(phase, 6.0); y < body.bottom() + 6; y += 6) {
        // Distance from the middle, 0 there and 1 at the edges. Ribs fade towards the edges as on
        // a round body; those beyond have t above 1, and the limit at 0 keeps their opacity from
        // going negative.
        double t = std::abs((y - (body.y + body.h / 2)) / (body.h / 2));
        p.line(body.x + 2, y, body.right() - 2, y, pal.knobEdge, 1, std::max(0.0, 1 - t) * 0.9);
    }
    // The marker is 4 high and keeps 2 pixels from either end: at 1 its top is at body.y + 2, at 0
    // at the bottom minus 6.
    double my = body.y + 2 + (1 - v) * (body.h - 8);
    p.fillRound({body.x + 1, my, body.w - 2, 4}, 1.5, pal.accent);
    cairo_restore(cr);
}


// The lit face has no outline; the outline belongs to the face at rest.
void face(Painter& p, const Palette& pal, Rect r, bool on, double radius = 3)
{
    if (on) {
        p.fillRound(r, radius, pal.accent);
    } else {
        p.fillRound(r, radius, pal.face);
        p.strokeRound(r, radius, pal.faceEdge, 1);
    }
}

void caption(Painter& p, const std::string& s, Rect box, Rgb fill, Rgb preferred)
{
    captionIn(p, s, box, fill, preferred, kCaptionSize);
}

// The glow reaches 7.5 pixels beyond the lamp's radius, so a caller that asks for it needs that
// much room around the lamp. It is painted before the lamp and so lies under it.
void lampBody(Painter& p, double cx, double cy, double r, Rgb c, bool lit, bool glow)
{
    if (lit && glow) {
        cairo_t* cr = p.cr();
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r * 0.5, cx, cy, r + 7.5);
        cairo_pattern_add_color_stop_rgba(g, 0, c.r / 255.0, c.g / 255.0, c.b / 255.0, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 1, c.r / 255.0, c.g / 255.0, c.b / 255.0, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, cx, cy, r + 7.5, 0, 2 * kControlsPi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    p.circle(cx, cy, r, c);
    // A lit lamp gets a bright spot at its upper left, a dark one a darker rim, so the two differ
    // in more than colour.
    if (lit)
        p.circle(cx - r * 0.3, cy - r * 0.3, r * 0.35, mix(c, kControlsWhite, 0.6), 0.8);
    else
        p.ring(cx, cy, r - 0.4, mix(c, kControlsBlack, 0.35), 0.8);
}

void led(Painter& p, const Palette& pal, double cx, double cy, double r, bool on)
{
    // These lamps stand on a button face close to its edge or word, so they are drawn without a
    // glow.
    lampBody(p, cx, cy, r, on ? pal.lampOn : pal.lampOff, on, false);
}

void saveIcon(Painter& p, Rect r, Rgb c)
{
    Rect d{r.x + (r.w - 9) / 2, r.y + (r.h - 10) / 2, 9, 10};
    p.fillRound(d, 1.2, c);
    p.fill({d.x + 2, d.y + 1, 5, 3}, mix(c, kControlsBlack, 0.55));
    p.fill({d.x + 2, d.y + 6, 5, 3}, mix(c, kControlsBlack, 0.3));
}

void triangle(Painter& p, double cx, double cy, double size, bool right, Rgb c)
{
    cairo_t* cr = p.cr();
    p.colour(c);
    double h = size / 2;
    if (right) {
        cairo_move_to(cr, cx - h * 0.7, cy - h);
        cairo_line_to(cr, cx + h * 0.8, cy);
        cairo_line_to(cr, cx - h * 0.7, cy + h);
    } else {
        cairo_move_to(cr, cx + h * 0.7, cy - h);
        cairo_line_to(cr, cx - h * 0.8, cy);
        cairo_line_to(cr, cx + h * 0.7, cy + h);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

void dropMark(Painter& p, double cx, double cy, Rgb c, double alpha)
{
    cairo_t* cr = p.cr();
    p.colour(c, alpha);
    cairo_move_to(cr, cx - 3, cy - 1.5);
    cairo_line_to(cr, cx + 3, cy - 1.5);
    cairo_line_to(cr, cx, cy + 2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Rocker: one image with the right half pressed, one at rest, one with the left pressed.
void rocker(Painter& p, const Palette& pal, const PictureSpec& s, int frame, Rect c)
{
    using namespace resources::atlas;
    bool leftDown = frame == kRockerLeftPressed;
    bool rightDown = frame == kRockerRightPressed;
    auto parts = split(s.caption);
    // The caption is left|middle|right, and the second part is read as the word. A rocker without
    // a word still needs both bars, as in "-||+".
    std::string mid = parts.size() > 1 ? parts[1] : "";
    // Without a word the halves meet in the middle and the two separators below fall on the same
    // line. With one, each side takes 30 % in whole pixels: of 50 pixels, 15 on each side and 20
    // between.
    double side = mid.empty() ? c.w / 2 : std::round(c.w * 0.3);
    Rect left{c.x, c.y, side, c.h};
    Rect right{c.right() - side, c.y, side, c.h};
    p.fillRound(c, 3, pal.face);
    if (leftDown)
        p.fillRound(left, 3, pal.accent);
    if (rightDown)
        p.fillRound(right, 3, pal.accent);
    // The outline and separators follow the pressed fill, which would otherwise cover them.
    p.strokeRound(c, 3, pal.faceEdge, 1);
    p.line(left.right(), c.y + 3, left.right(), c.bottom() - 3, pal.faceEdge, 1);
    p.line(right.x, c.y + 3, right.x, c.bottom() - 3, pal.faceEdge, 1);
    // Knows four signs: the arrows, minus and plus. For other text it draws nothing.
    auto symbol = [&](const std::string& sym, Rect r, bool pressed) {
        Rgb fill = pressed ? pal.accent : pal.face;
        Rgb ink = captionOn(fill, pressed ? pal.accentText : pal.faceText);
        double cx = r.x + r.w / 2;
        double cy = r.y + r.h / 2;
        if (sym == "<" || sym == ">")
            triangle(p, cx, cy, 8, sym == ">", ink);
        else if (sym == "-")
            p.line(cx - 4, cy, cx + 4, cy, ink, 1.6);
        else if (sym == "+") {
            p.line(cx - 4, cy, cx + 4, cy, ink, 1.6);
            p.line(cx, cy - 4, cx, cy + 4, ink, 1.6);
        }
    };
    symbol(parts[0], left, leftDown);
    symbol(parts.back(), right, rightDown);
    if (!mid.empty())
        caption(p, mid, {left.right() + 1, c.y, right.x - left.right() - 2, c.h}, pal.face,
                pal.faceText);
}

void toggle(Painter& p, const Palette& pal, const PictureSpec& s, int frame, Rect c)
{
    bool on = frame == 1;
    auto parts = split(s.caption);
    // This picture shows a sign instead of a word and keeps the same face in both states; the
    // sign's colour tells them apart.
    if (s.id == 412) {
        face(p, pal, c, false);
        saveIcon(p, c, on ? pal.accent2 : mix(pal.faceText, pal.face, 0.35));
        return;
    }
    if (parts.size() == 2) {
        // A two-way choice: both states look alike and say which one is chosen.
        face(p, pal, c, false);
        // The frame number picks the word, so a two-part caption must come with two frames.
        caption(p, parts[frame], c.inset(2, 0), pal.face, pal.faceText);
        return;
    }
    face(p, pal, c, on);
    Rgb fill = on ? pal.accent : pal.face;
    caption(p, parts[0], c.inset(2, 0), fill, on ? pal.accentText : pal.faceText);
}

// A lamp on a button face; with a caption the lamp moves left and the word stands beside it.
void ledToggle(Painter& p, const Palette& pal, const PictureSpec& s, int frame, Rect c)
{
    face(p, pal, c, false);
    // The lamp grows with the shorter side but not below a radius of 2.5.
    double r = std::max(2.5, std::min(c.w, c.h) * 0.24);
    if (!*s.caption) {
        led(p, pal, c.x + c.w / 2, c.y + c.h / 2, r, frame == 1);
        return;
    }
    // The lamp's left edge is 3 from the button's, and the word gets the rest. On a button of 40
    // by 16 the radius is 3.84, the lamp's middle at 6.84 and the word's box runs from 11.68 to
    // 38.
    double lampX = c.x + 3 + r;
    led(p, pal, lampX, c.y + c.h / 2, r, frame == 1);
    double left = lampX + r + 1;
    caption(p, s.caption, {left, c.y, c.right() - 2 - left, c.h}, pal.face, pal.faceText);
}

void menuFace(Painter& p, const Palette& pal, const PictureSpec& s, Rect c)
{
    if (s.id == 709) {
        // Polyphony: a voice-stack sign left of the two-digit read-out.
        Rect sign{c.x, c.y, 18, c.h};
        p.fillRound(c, 3, pal.face);
        Rect screen{c.x + 17, c.y, c.w - 17, c.h};
        p.fillRound(screen, 3, pal.screen);
        // The screen covers the right part of the face, so the common outline is drawn after both.
        p.strokeRound(c, 3, pal.screenEdge, 1);
        for (int i = 0; i < 3; ++i) {
            // Bars 4, 6 and 8 high. Taking h off the top puts their feet on one line, 4 below the
            // middle.
            double h = 4 + 2 * i;
            p.fill({sign.x + 4 + 3.5 * i, sign.y + sign.h / 2 + 4 - h, 2, h}, pal.faceText);
        }
        dropMark(p, c.right() - 7, c.y + c.h / 2, pal.screenText, 0.75);
        return;
    }
    p.fillRound(c, 3, pal.screen);
    p.strokeRound(c, 3, pal.screenEdge, 1);
    // A narrow menu has its mark closer to the edge, which leaves more room for the value. The
    // mark reaches 3 to either side of markX.
    double markX = c.right() - (c.w < 40 ? 4.5 : 7);
    dropMark(p, markX, c.y + c.h / 2, pal.screenText, 0.75);
}

// Envelope segment shapes in the order the envelope steps through them.
double segment(int32_t id, int shape, double x)
{
    // Scaled to run from 0 to 1 whatever k is. It starts slowly: with k = 3 it has reached 0.18
    // half way.
    auto expRise = [](double t, double k) { return (std::exp(k * t) - 1) / (std::exp(k) - 1); };
    // Three ways from 1 down to 0. Half way they stand at 0.08, 0.75 and 0.25. Subtracting exp(-5)
    // lets the first arrive at exactly 0.
    auto fall = [&](int form, double t) {
        switch (form) {
        case 0: return (std::exp(-5 * t) - std::exp(-5.0)) / (1 - std::exp(-5.0));
        case 1: return 1 - t * t;
        default: return (1 - t) * (1 - t);
        }
    };
    // The height is 0 at the bottom and 1 at the top. Each segment ends where the next begins: the
    // attack reaches 1, the decay goes from 1 to 0.45, the slope from 0.45 to 0.25 and the release
    // from 0.25 to 0. Change such a level in both segments it joins, or the line breaks between
    // two pictures.
    switch (id) {
    case 801: // attack: Lin, Exp, Pow
        // The third shape is the fast one: at x = 0.5 it is already at 0.875, against 0.5 for the
        // straight line.
        return shape == 0 ? x : shape == 1 ? expRise(x, 3) : 1 - std::pow(1 - x, 3);
    case 802: // decay from the top to the sustain level: Exp2, Pow, Exp1
        return 0.45 + 0.55 * fall(shape, x);
    case 803: { // slope from sustain to slope level: Lin, Exp, Pow
        double t = shape == 0 ? x : shape == 1 ? expRise(x, 3) : 1 - std::pow(1 - x, 3);
        return 0.45 - 0.2 * t;
    }
    default: // release to silence: Exp2, Pow, Exp1
        return 0.25 * fall(shape, x);
    }
}

// The four pictures lie side by side, each starting where the one before ends (the
// attack's picture reaches one pixel into the decay's), and each curve runs from its
// picture's left edge to the next one's: the envelope reads as one unbroken line.
constexpr double kAttackSpan = 25;

void envCurve(Painter& p, const Palette& pal, const PictureSpec& s, int frame, Rect c)
{
    // Three pixels above and below leave room for half the stroke at the highest and lowest
    // points. The attack is drawn over its span, not the picture's full width.
    Rect r{c.x, c.y + 3, s.id == 801 ? kAttackSpan : c.w, c.h - 6};
    cairo_t* cr = p.cr();
    p.colour(pal.accent);
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        double x = double(i) / steps;
        double y = segment(s.id, frame, x);
        double px = r.x + x * r.w;
        // Turns the height round, since y grows downwards in the picture.
        double py = r.bottom() - y * r.h;
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_stroke(cr);
}

void glyphs(Painter& p, const Palette& pal, const PictureSpec& s, int frame, Rect c)
{
    // Frames follow ASCII from the space: frame 0 is the space, which stays empty, and frame 33 is
    // the letter A.
    char ch = char(32 + frame);
    if (ch == ' ')
        return;
    Font font = Font::Mono;
    double size = 10;
    double baseline = 8;
    if (s.id == 202) {
        font = Font::MonoBold;
        size = 16;
        baseline = 12.5;
    } else if (s.id == 203) {
        font = Font::SansBold;
        size = 9;
        baseline = 8;
    }
    p.glyph(ch, c, font, size, baseline, pal.screenText, pal.screen);
}

void tabs(Painter& p, const Palette& pal, const PictureSpec& s, int frame, Rect c, bool vertical)
{
    auto names = split(s.caption);
    int n = int(names.size());
    double gap = vertical ? 1 : 2;
    // The gaps lie between tabs, not at the ends: three names over 100 pixels give (100 - 4) / 3 =
    // 32 each, at 0, 34 and 68.
    double step = ((vertical ? c.h : c.w) - (n - 1) * gap) / n;
    for (int i = 0; i < n; ++i) {
        Rect t = vertical ? Rect{c.x, c.y + i * (step + gap), c.w, step}
                          : Rect{c.x + i * (step + gap), c.y, step, c.h};
        // The step is often a fraction. Snapping each tab's own rectangle keeps rounding from
        // adding up along the row.
        t = p.snap(t);
        bool on = i == frame;
        face(p, pal, t, on, vertical ? 2 : 3);
        Rgb fill = on ? pal.accent : pal.face;
        caption(p, names[i], t.inset(1, 0), fill, on ? pal.accentText : pal.faceText);
    }
}

void highlight(Painter& p, const Palette& pal, int frame, Rect c)
{
    Rect r = c.inset(1);
    if (frame == 0) { // under the pointer
        p.fillRound(r, 4, pal.accent, 0.3);
        p.strokeRound(r, 4, pal.accent, 2);
    } else {
        p.fillRound(r, 4, pal.accent, 0.12);
        p.strokeRound(r, 4, pal.accent, 1.5, 0.85);
    }
}

void vuMeter(Painter& p, const Palette& pal, Rect c)
{
    const Rgb hot = rgb(0xff4040);
    const int segments = 25;
    double pitch = c.w / segments;
    for (int i = 0; i < segments; ++i) {
        // Judged by the middle of the segment: 17 segments have the first colour, the next 5 the
        // second and the last 3 the hot one. The picture shows the meter fully lit.
        double t = (i + 0.5) / segments;
        Rgb col = t < 0.7 ? pal.lampOn : t < 0.88 ? mix(pal.lampOn, pal.accent2, 0.85) : hot;
        p.fill({c.x + i * pitch, c.y, pitch - 0.6, c.h}, col);
    }
}

void lamp(Painter& p, const Palette& pal, const PictureSpec& s, int frame, Rect c, int margin)
{
    // The margin is the space the cell keeps around the lamp for its glow; the lamp itself fills
    // only what is left.
    Rect body = c.inset(margin);
    if (s.kind == Kind::Lamp) {
        const double cx = body.x + body.w / 2;
        const double cy = body.y + body.h / 2;
        lampBody(p, cx, cy, body.w / 2, frame ? pal.lampOn : pal.lampOff, frame == 1, pal.lampGlow);
        // A dark lamp keeps an outline that shows on the plate, so it can be found.
        if (frame == 0)
            p.ring(cx, cy, body.w / 2 - 0.5, pal.groove, 1);
        return;
    }
    // A level lamp has a third state, for which any frame above 1 stands.
    Rgb col = frame == 0 ? pal.lampOff : frame == 1 ? pal.lampOn : pal.lampWarn;
    if (frame && pal.lampGlow) {
        // Six faint layers from 7.2 pixels out to 1.2, each lying over the larger ones. Next to
        // the lamp all six add up to about 26 %, at the outer edge it is 5 %, which gives a soft
        // falloff.
        for (int i = 6; i >= 1; --i)
            p.fillRound(body.inset(-1.2 * i), 2 + 1.2 * i, col, 0.05);
    }
    p.fillRound(body, 2, col);
}

void sliderHandle(Painter& p, const Palette& pal, Rect c, bool vertical)
{
    p.fillRoundGradient(c.inset(0.5), 2.5, mix(pal.knobBody, kControlsWhite, 0.14),
                        mix(pal.knobBody, kControlsBlack, 0.12));
    p.strokeRound(c, 2.5, pal.knobEdge, 1);
    // The mark runs across the direction of travel, so a vertical slider gets a horizontal line.
    if (vertical)
        p.line(c.x + 4, c.y + c.h / 2, c.right() - 4, c.y + c.h / 2, pal.accent, 1.5);
    else
        p.line(c.x + c.w / 2, c.y + 4, c.x + c.w / 2, c.bottom() - 4, pal.accent, 1.5);
}

} // namespace

// The lowest visible row of a picture, counted from the top of its frame. Other kinds count as
// filling their frame.
double visibleBottom(const PictureSpec& spec)
{
    switch (spec.kind) {
    case Kind::Knob:
    case Kind::BipolarKnob:
    case Kind::AltKnob:
    case Kind::MacroKnob:
    case Kind::SmallKnob: {
        // The ring opens at the bottom: its ends (at 45 degrees below the middle, squared
        // off across the arc's width) or the body, whichever reaches lower.
        const double s = std::min(spec.width, spec.frameHeight);
        const KnobRings rings = knobRings(knobLook(spec.kind), s);
        const double halfDiagonal = std::sqrt(0.5);
        // The outer corner of the arc's end, brought down by the sine of 45 degrees. For a Main
        // knob of 40 pixels that is 19 * 0.707 = 13.4 against a body of 13, so the result is 33.4.
        // At 60 pixels the body, at 23, reaches lower than the arc's 20.5.
        const double arcEnd = (rings.rArc + rings.arcWidth / 2) * halfDiagonal;
        return spec.frameHeight / 2.0 + std::max(rings.rBody, arcEnd);
    }
    default:
        return spec.frameHeight;
    }
}

// Keeps the theme's colour while its contrast with the fill is at least 4.5; below that the
// theme's choice gives way to near-black or near-white.
Rgb captionOn(Rgb fill, Rgb preferred)
{
    return contrastRatio(preferred, fill) >= 4.5 ? preferred : textOn(fill);
}

void captionIn(Painter& p, const std::string& s, Rect box, Rgb fill, Rgb preferred, double size)
{
    p.text(s, box, Font::SansBold, size, captionOn(fill, preferred), Align::Centre, fill);
}

// State 0 is the button at rest, 1 is filled with the accent, 2 has dimmed text and 3 a lighter
// face with an accent outline. Sheets and film strips store their images in this order.
void stateButton(Painter& p, const Palette& pal, Rect r, const std::string& text, int state,
                 double textSize)
{
    if (state == 1) {
        p.fillRound(r, 3, pal.accent);
        captionIn(p, text, r.inset(2, 0), pal.accent, pal.accentText, textSize);
        return;
    }
    Rgb fill = state == 3 ? mix(pal.face, kControlsWhite, 0.1) : pal.face;
    p.fillRound(r, 3, fill);
    p.strokeRound(r, 3, state == 3 ? pal.accent : pal.faceEdge, 1);
    // Dimmed text must not pass through captionIn: where its contrast falls below the limit,
    // captionOn would swap it for a full-strength ink and the state would look like the one at
    // rest.
    if (state == 2)
        p.uncheckedText(text, r.inset(2, 0), Font::SansBold, textSize,
                        mix(pal.faceText, fill, 0.6), Align::Centre);
    else
        captionIn(p, text, r.inset(2, 0), fill, pal.faceText, textSize);
}

Rgb textOn(Rgb fill)
{
    const Rgb dark = rgb(0x101214);
    const Rgb light = rgb(0xf4f6f8);
    // On equal contrast the dark ink wins.
    return contrastRatio(dark, fill) >= contrastRatio(light, fill) ? dark : light;
}

// Draws into c, which is the cell of this frame. Only the two lamp kinds use the margin; the
// others fill c themselves. Kinds not listed leave the cell untouched.
void drawControl(Painter& p, const PictureSpec& s, const Palette& pal, int frame, Rect c,
                 int margin)
{
    double v = frameValue(frame, s.frames);
    switch (s.kind) {
    case Kind::Knob:
    case Kind::BipolarKnob:
    case Kind::AltKnob:
    case Kind::MacroKnob:
    case Kind::SmallKnob: knob(p, pal, c, v, knobLook(s.kind)); break;
    case Kind::Wheel: wheel(p, pal, c, v); break;
    case Kind::FadeOverlay: {
        // The wedge widens along the top edge with the value while its lower corner stays at the
        // bottom left. At 0 nothing is drawn, not even the end dot.
        double x = c.x + v * c.w;
        if (v > 0) {
            cairo_t* cr = p.cr();
            p.colour(pal.track, 0.55);
            cairo_move_to(cr, c.x, c.y);
            cairo_line_to(cr, x, c.y);
            cairo_line_to(cr, c.x, c.bottom());
            cairo_close_path(cr);
            cairo_fill(cr);
            p.line(c.x, c.bottom() - 1, x, c.y + 1.5, pal.accent2, 1.5);
            p.circle(x, c.y + 1.5, 2, pal.accent2);
        }
        break;
    }
    case Kind::StepLevel: {
        // The middle of a bar 3 high, kept 1.5 from both ends so the bar stays whole. In a cell 43
        // high it travels 40, and a value of 0.5 puts it at 21.5.
        double y = c.y + 1.5 + (1 - v) * (c.h - 3);
        Rect bar{c.x + 1, y - 1.5, c.w - 2, 3};
        p.fillRound(bar, 1.2, pal.accent2);
        break;
    }
    case Kind::VelocityBar: {
        Rect slot = c.inset(2, 0);
        p.fillRound(slot, 2, pal.track);
        // Grows from the bottom with one pixel of slot left above and below. At 0 the slot stays
        // empty.
        double h = v * (slot.h - 2);
        if (h > 0)
            p.fillRound({slot.x + 1, slot.bottom() - 1 - h, slot.w - 2, h}, 1.5, pal.accent);
        break;
    }
    case Kind::NoteDrag:
    case Kind::DragArea:
        break; // drag areas lie over read-outs and show only what is under them
    case Kind::StepHandle:
        p.line(c.x + 3, c.bottom() - 5, c.right() - 3, c.bottom() - 5, pal.screenEdge, 1);
        p.line(c.x + 3, c.bottom() - 3, c.right() - 3, c.bottom() - 3, pal.screenEdge, 1);
        break;
    case Kind::ValueBox:
        p.fillRound(c, 3, pal.screen);
        p.strokeRound(c, 3, pal.screenEdge, 1);
        triangle(p, c.right() - 4.5, c.y + c.h / 2 - 3.5, 4, true, pal.screenText);
        break;
    case Kind::Tabs: tabs(p, pal, s, frame, c, false); break;
    case Kind::VerticalTabs: tabs(p, pal, s, frame, c, true); break;
    case Kind::Glyphs: glyphs(p, pal, s, frame, c); break;
    case Kind::Rocker: rocker(p, pal, s, frame, c); break;
    case Kind::Toggle: toggle(p, pal, s, frame, c); break;
    case Kind::LedToggle: ledToggle(p, pal, s, frame, c); break;
    case Kind::Mute: {
        bool on = frame == 1;
        Rgb fill = on ? pal.accent2 : pal.face;
        p.fillRound(c, 2.5, fill);
        if (!on)
            p.strokeRound(c, 2.5, pal.faceEdge, 1);
        // The preferred ink is the same in both states; on the lit fill captionIn replaces it if
        // it does not stand out.
        caption(p, s.caption, c, fill, pal.faceText);
        break;
    }
    // The frame number is the button state here, so these pictures need the four frames in
    // stateButton's order.
    case Kind::Kick: stateButton(p, pal, c, s.caption, frame, kCaptionSize); break;
    case Kind::KickExt: stateButton(p, pal, c.inset(1, 0), s.caption, frame, kCaptionSize); break;
    case Kind::Lamp:
    case Kind::LevelLamp: lamp(p, pal, s, frame, c, margin); break;
    case Kind::VuMeter: vuMeter(p, pal, c); break;
    case Kind::Highlight: highlight(p, pal, frame, c); break;
    case Kind::SliderHandleV: sliderHandle(p, pal, c, true); break;
    case Kind::SliderHandleH: sliderHandle(p, pal, c, false); break;
    case Kind::Menu: menuFace(p, pal, s, c); break;
    case Kind::NameBox: p.fill(c, pal.screen); break;
    case Kind::MainMenu:
        face(p, pal, c, false);
        caption(p, s.caption, c, pal.face, pal.faceText);
        break;
    case Kind::EnvCurve: envCurve(p, pal, s, frame, c); break;
    case Kind::StepSelect:
        // Frame 0 leaves the cell empty, so what lies under the picture shows unchanged.
        if (frame == 1)
            p.strokeRound(c, 2, pal.accent2, 1.5);
        break;
    case Kind::StepPlay:
        p.fillRound(c, 1, frame ? pal.accent2 : pal.lampOff);
        break;
    default: break;
    }
}

} // namespace orvik::skins
