#pragma once

#include "tools/skins/Palette.h"

#include <cairo.h>

#include <string>
#include <string_view>
#include <vector>

namespace orvik::skins {

// A rectangle in design units (pixels at 100 %).
struct Rect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    double right() const { return x + w; }
    double bottom() const { return y + h; }
    Rect inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
    Rect inset(double dx, double dy) const { return {x + dx, y + dy, w - 2 * dx, h - 2 * dy}; }
    Rect moved(double dx, double dy) const { return {x + dx, y + dy, w, h}; }
};

enum class Font { Sans, SansBold, Mono, MonoBold };
enum class Align { Left, Centre, Right };

// One text drawn into a picture, kept so the legibility of every label can be checked
// on the drawn pixels: the ink box is in device pixels of the picture as drawn.
struct TextRecord {
    std::string text;
    double inkLeft = 0;
    double inkTop = 0;
    double inkRight = 0;
    double inkBottom = 0;
    double sizeAt100 = 0; // font size in pixels at 100 %
    Rgb colour;
    Rgb backdrop;         // what shows through where the picture itself is transparent
    bool fits = true;     // the text fitted its box (possibly condensed to 80 %)
};

// Draws in design units on a cairo context scaled by the zoom. Texts go through
// text(), which records them and can be left out to see what lies behind them.
class Painter {
public:
    Painter(cairo_t* cr, double zoom, std::vector<TextRecord>* texts, bool drawTexts);

    cairo_t* cr() const { return cr_; }
    double zoom() const { return zoom_; }

    // Rounds a coordinate to the device pixel grid, so edges stay crisp at 150 %.
    double snap(double v) const;
    Rect snap(Rect r) const;

    void colour(Rgb c, double alpha = 1.0);
    void roundRectPath(Rect r, double radius);
    void fill(Rect r, Rgb c, double alpha = 1.0);
    void fillRound(Rect r, double radius, Rgb c, double alpha = 1.0);
    void strokeRound(Rect r, double radius, Rgb c, double width, double alpha = 1.0);
    void line(double x1, double y1, double x2, double y2, Rgb c, double width, double alpha = 1.0);
    void circle(double cx, double cy, double radius, Rgb c, double alpha = 1.0);
    void ring(double cx, double cy, double radius, Rgb c, double width, double alpha = 1.0);
    // A vertical gradient from top to bottom colour inside a rounded rectangle.
    void fillRoundGradient(Rect r, double radius, Rgb top, Rgb bottom);

    // Text in the box, centred vertically on its capital height; condensed down to
    // 80 % when too wide. backdrop names the colour behind transparent pixels.
    void text(std::string_view s, Rect box, Font font, double size, Rgb c, Align align,
              Rgb backdrop);
    double textWidth(std::string_view s, Font font, double size);

    // Draws one glyph cell: the character's ink centred in the cell on a common
    // baseline, horizontally squeezed when wider than the cell.
    void glyph(char ch, Rect cell, Font font, double size, double baseline, Rgb c,
               Rgb backdrop);

    // Text that is deliberately dim (a disabled button) and so not held to the
    // readable-text rule.
    void uncheckedText(std::string_view s, Rect box, Font font, double size, Rgb c,
                       Align align);

private:
    struct Box {
        double left, top, right, bottom;
    };

    void selectFont(Font font, double size);
    // Records a text with its ink box (device pixels) and draws it at the origin.
    void emit(const char* str, Box ink, double size, Rgb c, Rgb backdrop, bool fits, bool record);

    cairo_t* cr_;
    double zoom_;
    std::vector<TextRecord>* texts_;
    bool drawTexts_;
};

// The four font faces of the pictures' text, loaded once per process from the installed
// Liberation families (same metrics as the system's Arial and Courier).
cairo_font_face_t* fontFace(Font font);

} // namespace orvik::skins
