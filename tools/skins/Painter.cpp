/*
 * Draws shapes and text on a cairo context that the caller owns, and can keep a record of where
 * each text's ink falls. Shapes set their colour, build a path and paint it at once. text() and
 * glyph() measure with the selected font, move the origin to the start of the baseline and hand
 * over to emit(), which records, draws or does both. Colour, font and line width stay set on the
 * context between calls, so each method sets what it needs itself.
 */
#include "tools/skins/Painter.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace orvik::skins {

namespace {

constexpr double kPainterPi = 3.14159265358979323846;
// Text too wide for its box is narrowed to no less than this share of its width; beyond that it is
// reported as not fitting.
constexpr double kMinCondense = 0.8;

// The Liberation families have the metrics of the system's Arial and Courier; they are
// read from their files directly, so no font configuration of the machine (hinting,
// substitutes) reaches the pictures: the same bytes everywhere.
const char* const kFontFiles[4] = {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                                   "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf"};
const char* const kFontFolders[] = {"/usr/share/fonts/truetype/liberation2/",
                                    "/usr/share/fonts/truetype/liberation/"};

// FreeType and the faces stay loaded for the life of the process, as cairo keeps
// referring to them from its font caches.
struct FontLibrary {
    FT_Library library = nullptr;
    // One index runs through kFontFiles, faces and cairoFaces, and fontFace takes it from the Font
    // value, so the enum must keep the order of the files.
    FT_Face faces[4] = {};
    cairo_font_face_t* cairoFaces[4] = {};

    FontLibrary()
    {
        if (FT_Init_FreeType(&library) != 0)
            throw std::runtime_error("FreeType did not start");
        for (int i = 0; i < 4; ++i) {
            for (const char* folder : kFontFolders) {
                std::string path = std::string(folder) + kFontFiles[i];
                if (FT_New_Face(library, path.c_str(), 0, &faces[i]) == 0)
                    break;
                // A failed attempt must leave null behind, as the test after the loop relies on it
                // to notice that neither folder had the file.
                faces[i] = nullptr;
            }
            if (!faces[i])
                throw std::runtime_error(std::string("font ") + kFontFiles[i] +
                                         " is not installed (fonts-liberation2)");
            cairoFaces[i] = cairo_ft_font_face_create_for_ft_face(faces[i], 0);
        }
    }
};

} // namespace

cairo_font_face_t* fontFace(Font font)
{
    // Fonts load on the first request. If the constructor throws, the static stays uninitialised
    // and the next call tries again.
    static FontLibrary fonts;
    return fonts.cairoFaces[int(font)];
}

// Neither pointer is owned. texts may be null for no records, and with drawTexts false the texts
// are measured and recorded but not painted. Metric hinting is off so that advances are not
// rounded to whole pixels, which would make the fit of a caption depend on the zoom.
Painter::Painter(cairo_t* cr, double zoom, std::vector<TextRecord>* texts, bool drawTexts)
    : cr_(cr), zoom_(zoom), texts_(texts), drawTexts_(drawTexts)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
}

double Painter::snap(double v) const
{
    return std::round(v * zoom_) / zoom_;
}

// Snaps the edges and derives the size, so rectangles that share an edge still meet. At zoom 1.25,
// x = 3 and w = 3 give device edges 4 and 8, hence a width of 3.2.
Rect Painter::snap(Rect r) const
{
    double x1 = snap(r.x);
    double y1 = snap(r.y);
    return {x1, y1, snap(r.right()) - x1, snap(r.bottom()) - y1};
}

void Painter::colour(Rgb c, double alpha)
{
    cairo_set_source_rgba(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void Painter::roundRectPath(Rect r, double radius)
{
    // Limits the radius to half the shorter side: a 30 by 10 rectangle asked for 8 gets 5. A
    // radius of zero or less, which strokeRound can pass, gives square corners. The new sub-path
    // stops cairo from joining an earlier point to the first arc.
    radius = std::min({radius, r.w / 2, r.h / 2});
    cairo_new_sub_path(cr_);
    if (radius <= 0) {
        cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
        return;
    }
    cairo_arc(cr_, r.right() - radius, r.y + radius, radius, -kPainterPi / 2, 0);
    cairo_arc(cr_, r.right() - radius, r.bottom() - radius, radius, 0, kPainterPi / 2);
    cairo_arc(cr_, r.x + radius, r.bottom() - radius, radius, kPainterPi / 2, kPainterPi);
    cairo_arc(cr_, r.x + radius, r.y + radius, radius, kPainterPi, 3 * kPainterPi / 2);
    cairo_close_path(cr_);
}

void Painter::fill(Rect r, Rgb c, double alpha)
{
    colour(c, alpha);
    cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
    cairo_fill(cr_);
}

void Painter::fillRound(Rect r, double radius, Rgb c, double alpha)
{
    colour(c, alpha);
    roundRectPath(r, radius);
    cairo_fill(cr_);
}

void Painter::strokeRound(Rect r, double radius, Rgb c, double width, double alpha)
{
    colour(c, alpha);
    // Cairo strokes along the middle of the path, so it is inset by half the width to keep the
    // line inside r. With radius 6 and width 2 the path has radius 5 and the outer corner 6.
    roundRectPath(r.inset(width / 2), radius - width / 2);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Painter::line(double x1, double y1, double x2, double y2, Rgb c, double width, double alpha)
{
    colour(c, alpha);
    cairo_set_line_width(cr_, width);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x2, y2);
    cairo_stroke(cr_);
    // The cap style would otherwise stay round for later strokes on this context.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
}

void Painter::circle(double cx, double cy, double radius, Rgb c, double alpha)
{
    colour(c, alpha);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, radius, 0, 2 * kPainterPi);
    cairo_fill(cr_);
}

// The band is centred on the radius, unlike strokeRound's: radius 10 and width 2 reach out to 11.
void Painter::ring(double cx, double cy, double radius, Rgb c, double width, double alpha)
{
    colour(c, alpha);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, radius, 0, 2 * kPainterPi);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Painter::fillRoundGradient(Rect r, double radius, Rgb top, Rgb bottom)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, r.y, 0, r.bottom());
    cairo_pattern_add_color_stop_rgb(p, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
    cairo_set_source(cr_, p);
    roundRectPath(r, radius);
    cairo_fill(cr_);
    // The context holds its own reference to the pattern, so this releases only ours.
    cairo_pattern_destroy(p);
}

void Painter::selectFont(Font font, double size)
{
    cairo_set_font_face(cr_, fontFace(font));
    cairo_set_font_size(cr_, size);
}

// Gives the advance, which counts spaces too, and leaves this font selected.
double Painter::textWidth(std::string_view s, Font font, double size)
{
    selectFont(font, size);
    std::string str(s);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, str.c_str(), &e);
    return e.x_advance;
}

void Painter::text(std::string_view s, Rect box, Font font, double size, Rgb c, Align align,
                   Rgb backdrop)
{
    // A string_view need not end in a zero, which cairo requires, hence the copy.
    std::string str(s);
    selectFont(font, size);
    cairo_text_extents_t capital;
    cairo_text_extents(cr_, "H", &capital);
    double capHeight = -capital.y_bearing;
    cairo_text_extents_t e;
    cairo_text_extents(cr_, str.c_str(), &e);

    double width = e.x_advance;
    double condense = 1.0;
    bool fits = true;
    // In a box 40 wide, text of 44 is condensed to 0.91 and fits. Text of 60 would need 0.67, so
    // it is held at 0.8, drawn 48 wide over the box's edge and marked as not fitting.
    if (width > box.w && width > 0) {
        condense = box.w / width;
        if (condense < kMinCondense) {
            condense = kMinCondense;
            fits = false;
        }
    }
    double drawn = width * condense;
    double x = box.x;
    if (align == Align::Centre)
        x = box.x + (box.w - drawn) / 2;
    else if (align == Align::Right)
        x = box.right() - drawn;
    // Centres the capitals rather than the ink, so captions line up whatever letters they hold. A
    // height of 11 with capitals of 6.5 puts the baseline 8.75 down.
    double baseline = box.y + (box.h + capHeight) / 2;

    cairo_save(cr_);
    cairo_translate(cr_, x, baseline);
    cairo_scale(cr_, condense, 1.0);
    // Starts inside out so the first corner sets all four sides. The corners are converted after
    // the move and the condensing, so the ink is in device pixels as drawn.
    Box ink{1e9, 1e9, -1e9, -1e9};
    double xs[2] = {e.x_bearing, e.x_bearing + e.width};
    double ys[2] = {e.y_bearing, e.y_bearing + e.height};
    for (double px : xs) {
        for (double py : ys) {
            double dx = px, dy = py;
            cairo_user_to_device(cr_, &dx, &dy);
            ink = {std::min(ink.left, dx), std::min(ink.top, dy), std::max(ink.right, dx),
                   std::max(ink.bottom, dy)};
        }
    }
    emit(str.c_str(), ink, size, c, backdrop, fits, true);
    cairo_restore(cr_);
}

// Expects the font selected and the origin at the baseline's start. The ink is in device pixels,
// while size stays in the caller's units.
void Painter::emit(const char* str, Box ink, double size, Rgb c, Rgb backdrop, bool fits,
                   bool record)
{
    if (texts_ && record) {
        TextRecord r;
        r.text = str;
        r.inkLeft = ink.left;
        r.inkTop = ink.top;
        r.inkRight = ink.right;
        r.inkBottom = ink.bottom;
        r.sizeAt100 = size;
        r.colour = c;
        r.backdrop = backdrop;
        r.fits = fits;
        texts_->push_back(std::move(r));
    }
    if (drawTexts_) {
        colour(c);
        cairo_move_to(cr_, 0, 0);
        cairo_show_text(cr_, str);
    }
}

void Painter::glyph(char ch, Rect cell, Font font, double size, double baseline, Rgb c,
                    Rgb backdrop)
{
    // One byte is passed as a whole UTF-8 string, so ch has to be ASCII.
    char str[2] = {ch, 0};
    selectFont(font, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, str, &e);
    // There is no lower limit here, unlike in text(), so a wide character is narrowed until its
    // advance fits the cell.
    double squeeze = e.x_advance > cell.w ? cell.w / e.x_advance : 1.0;
    double x = cell.x + (cell.w - e.x_advance * squeeze) / 2;
    // A character cell shows nothing outside itself, so its ink is clipped to it.
    double cx1 = cell.x, cy1 = cell.y, cx2 = cell.right(), cy2 = cell.bottom();
    // The cell's corners must be converted before the origin moves and the squeeze applies.
    cairo_user_to_device(cr_, &cx1, &cy1);
    cairo_user_to_device(cr_, &cx2, &cy2);
    cairo_save(cr_);
    cairo_rectangle(cr_, cell.x, cell.y, cell.w, cell.h);
    cairo_clip(cr_);
    cairo_translate(cr_, x, cell.y + baseline);
    cairo_scale(cr_, squeeze, 1.0);
    double x1 = e.x_bearing, y1 = e.y_bearing;
    double x2 = e.x_bearing + e.width, y2 = e.y_bearing + e.height;
    cairo_user_to_device(cr_, &x1, &y1);
    cairo_user_to_device(cr_, &x2, &y2);
    Box ink{std::max(x1, cx1), std::max(y1, cy1), std::min(x2, cx2), std::min(y2, cy2)};
    // A character without ink, such as a space, leaves no record.
    emit(str, ink, size, c, backdrop, true, e.width > 0);
    cairo_restore(cr_);
}

void Painter::uncheckedText(std::string_view s, Rect box, Font font, double size, Rgb c,
                            Align align)
{
    // With no list set, emit() only draws. The backdrop argument then goes unused, so the text's
    // own colour stands in for it.
    std::vector<TextRecord>* keep = texts_;
    texts_ = nullptr;
    text(s, box, font, size, c, align, c);
    texts_ = keep;
}

} // namespace orvik::skins
