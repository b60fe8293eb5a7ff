/*
 * Measures text through cairo and uses the widths to break it into lines, shorten it with an
 * ellipsis or find the character at an x position; it also draws rounded rectangles. Line
 * breaking, shortening and hit testing each create one Measure and reuse it for the whole call.
 * Offsets are bytes, moved with the utf8 helpers so that a cut falls between characters. A null
 * font stands for kSystemFont, and nothing is kept from one call to the next.
 */
#include "platform/gui/text/TextLayout.h"

#include "platform/gui/text/Utf8.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace vstgui::text {

namespace {
constexpr double kLayoutPi = 3.14159265358979323846;
const std::string kEllipsis = "...";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// One measuring context for a run of measurements in one font.
class Measure {
public:
    explicit Measure(CFontRef font) {
        // Cairo needs a target even to measure, so one pixel is enough; nothing is drawn on it.
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cr_ = cairo_create(surface_);
        font = font ? font : kSystemFont;
        if (cairo_font_face_t* face = font->getFontFace()) {
            cairo_set_font_face(cr_, face);
            cairo_set_font_size(cr_, font->getSize());
            cairo_font_options_t* options = cairo_font_options_create();
            // Keeps advances fractional instead of rounded to whole pixels, so rounding errors
            // don't add up along a line.
            cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
            cairo_set_font_options(cr_, options);
            cairo_font_options_destroy(options);
            valid_ = true;
        }
    }
    ~Measure() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    // A copy would destroy the same cairo objects twice.
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    CCoord width(const std::string& text) const {
        // Without a font face every width is 0, so breakLines() then breaks at line feeds only.
        if (!valid_ || text.empty())
            return 0;
        cairo_text_extents_t te{};
        cairo_text_extents(cr_, text.c_str(), &te);
        // The advance, not the ink width, so that trailing spaces count too.
        return te.x_advance;
    }
    CCoord width(const std::string& text, std::size_t begin, std::size_t end) const {
        return width(text.substr(begin, end - begin));
    }

private:
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    bool valid_ = false;
};
} // namespace

FontExtents fontExtents(CFontRef font) {
    FontExtents e;
    if (!font)
        font = kSystemFont;
    cairo_font_face_t* face = font->getFontFace();
    if (!face) {
        // Estimates from the size when there is no face: size 10 gives 8, 2 and a line height of
        // 11.5.
        e.ascent = font->getSize() * 0.8;
        e.descent = font->getSize() * 0.2;
        e.lineHeight = font->getSize() * 1.15;
        return e;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, font->getSize());
    cairo_font_extents_t fe{};
    cairo_font_extents(cr, &fe);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    e.ascent = fe.ascent;
    e.descent = fe.descent;
    e.lineHeight = fe.height;
    return e;
}

CCoord stringWidth(CFontRef font, const std::string& text) {
    if (text.empty())
        return 0;
    return (font ? font : kSystemFont)->getStringWidth(text);
}

// Each pass of the outer loop handles one paragraph, up to a line feed or the end. With characters
// 10 wide and a width of 50, "one two three" gives the ranges 0-3, 4-7 and 8-13. A width of 0 or
// less turns wrapping off.
std::vector<LineRange> breakLines(CFontRef font, const std::string& text, CCoord width) {
    const Measure m(font);
    std::vector<LineRange> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t feed = text.find('\n', start);
        const std::size_t paragraphEnd = feed == std::string::npos ? text.size() : feed;
        std::size_t lineStart = start;
        // Words are added while the line still fits; one that does not starts a new line.
        while (width > 0 && m.width(text, lineStart, paragraphEnd) > width) {
            std::size_t cut = lineStart;
            std::size_t lastBreak = std::string::npos;
            for (std::size_t p = lineStart; p < paragraphEnd; p = utf8::next(text, p)) {
                const std::size_t n = utf8::next(text, p);
                // Measures the whole piece from the line start, so cut ends up after the last
                // character that fits.
                if (m.width(text, lineStart, n) > width)
                    break;
                cut = n;
                if (isBlank(text[p]))
                    lastBreak = n;
            }
            std::size_t end = cut;
            std::size_t resume = cut;
            // Checked before lastBreak: a word that just fits, with its blank beyond the width,
            // stays on this line. If no case matches, a word longer than the line is split at cut.
            if (cut > lineStart && cut < paragraphEnd && isBlank(text[cut])) {
                end = resume = cut; // the line ends at a word's end
            } else if (lastBreak != std::string::npos && lastBreak > lineStart) {
                end = lastBreak;
                resume = lastBreak;
            } else if (cut == lineStart) {
                // Takes one character although it is too wide; otherwise lineStart would not move
                // and the loop would never end.
                end = resume = utf8::next(text, lineStart); // not even one character fits
            }
            while (end > lineStart && isBlank(text[end - 1]))
                --end;
            lines.push_back({lineStart, end});
            lineStart = resume;
            // Blanks at a wrap belong to neither line; if only blanks are left, no further line is
            // added.
            while (lineStart < paragraphEnd && isBlank(text[lineStart]))
                ++lineStart;
            if (lineStart >= paragraphEnd)
                break;
        }
        // The second test keeps empty paragraphs: "" gives one empty line, and "a\n" gives two
        // lines.
        if (lineStart < paragraphEnd || lineStart == start)
            lines.push_back({lineStart, paragraphEnd});
        if (feed == std::string::npos)
            break;
        start = feed + 1;
    }
    return lines;
}

std::string truncate(CFontRef font, const std::string& text, CCoord width, Truncate mode) {
    const Measure m(font);
    if (mode == Truncate::kNone || m.width(text) <= width)
        return text;
    if (mode == Truncate::kTail) {
        // Drops characters from the end until the rest fits with the dots: at 10 per character and
        // a width of 60, "abcdefgh" becomes "abc...". The other branch drops them from the front
        // and gives "...fgh".
        for (std::size_t end = utf8::prev(text, text.size()); end > 0; end = utf8::prev(text, end)) {
            std::string candidate = text.substr(0, end) + kEllipsis;
            if (m.width(candidate) <= width)
                return candidate;
        }
    } else {
        for (std::size_t begin = utf8::next(text, 0); begin < text.size(); begin = utf8::next(text, begin)) {
            std::string candidate = kEllipsis + text.substr(begin);
            if (m.width(candidate) <= width)
                return candidate;
        }
    }
    // Not even one character fits beside the dots, so the dots stand alone, or nothing if they are
    // too wide as well.
    return m.width(kEllipsis) <= width ? kEllipsis : std::string();
}

std::size_t offsetAtX(CFontRef font, const std::string& line, CCoord x) {
    if (x <= 0)
        return 0;
    const Measure m(font);
    CCoord before = 0;
    for (std::size_t p = 0; p < line.size();) {
        const std::size_t n = utf8::next(line, p);
        const CCoord after = m.width(line, 0, n);
        // The middle of a character decides the side: with characters 10 wide, x = 14 gives offset
        // 1 and x = 16 gives offset 2.
        if (x < (before + after) / 2)
            return p;
        before = after;
        p = n;
    }
    return line.size();
}

void drawRoundRect(CDrawContext* context, const CRect& rect, CCoord radius, CDrawStyle style) {
    CRect r = rect;
    r.normalize();
    const CCoord lineWidth = context->getLineWidth() > 0 ? context->getLineWidth() : 1;
    // Half of a stroke falls outside its path, so the inset keeps the outline within rect.
    if (style != kDrawFilled)
        r.inset(lineWidth / 2, lineWidth / 2);
    // Limited after the inset, so opposite corners can't overlap: a filled 100 by 20 rectangle
    // with radius 15 gets 10.
    radius = std::clamp(radius, CCoord(0), std::min(r.getWidth(), r.getHeight()) / 2);
    cairo_t* cr = context->getCairo();
    cairo_save(cr);
    cairo_new_path(cr);
    // Clockwise from the top right corner; cairo joins each arc to the previous one with a
    // straight edge.
    cairo_arc(cr, r.right - radius, r.top + radius, radius, -kLayoutPi / 2, 0);
    cairo_arc(cr, r.right - radius, r.bottom - radius, radius, 0, kLayoutPi / 2);
    cairo_arc(cr, r.left + radius, r.bottom - radius, radius, kLayoutPi / 2, kLayoutPi);
    cairo_arc(cr, r.left + radius, r.top + radius, radius, kLayoutPi, 3 * kLayoutPi / 2);
    cairo_close_path(cr);
    const float alpha = context->getGlobalAlpha();
    const auto source = [&](const CColor& c) {
        cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0 * alpha);
    };
    if (style != kDrawStroked) {
        source(context->getFillColor());
        // Keeps the path, which the stroke below still needs.
        cairo_fill_preserve(cr);
    }
    if (style != kDrawFilled) {
        source(context->getFrameColor());
        cairo_set_line_width(cr, lineWidth);
        cairo_stroke_preserve(cr);
    }
    // cairo_restore() does not bring back the path, so it is cleared here to keep it out of later
    // drawing.
    cairo_new_path(cr);
    cairo_restore(cr);
}

} // namespace vstgui::text
