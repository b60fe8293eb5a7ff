/*
 * Draws preview pictures of a skin: the editor window put together at a chosen scale, and a large
 * sheet with the window, its other lower pages, the browser and samples from the catalogue. Both
 * entry points create a Cairo surface, paint on it through one shared cache of rendered pictures,
 * copy the pixels out and then release the surface. Control positions come from the section layout
 * and sizes from the catalogue, so the previews follow changes to either. The sheet is measured
 * completely before it is drawn, as its height depends on how the samples wrap into rows.
 */
#include "tools/skins/ContactSheet.h"

#include "tools/skins/Catalogue.h"
#include "tools/skins/Layout.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

namespace orvik::skins {

namespace {

// Renders each picture on first use and keeps it as long as this object lives. Entries are never
// erased and a map does not move them, so a reference from get stays good while others are added.
// Shared pictures are always rendered with theme 0.
class Pictures {
public:
    explicit Pictures(int theme, int scale = 1) : theme_(theme), scale_(scale) {}
    const Picture& get(int32_t id)
    {
        auto it = cache_.find(id);
        if (it == cache_.end())
            it = cache_.emplace(id, renderPicture(id, id >= kFirstSharedId ? 0 : theme_, scale_))
                     .first;
        return it->second;
    }
    int scale() const { return scale_; }

private:
    int theme_;
    int scale_;
    std::map<int32_t, Picture> cache_;
};

// Places a control as the editor's factories do: the position times the zoom cut to
// whole pixels, the glowing lamps moved back by their margin.
void place(cairo_t* cr, Pictures& pics, int theme, const Placement& c, double ox, double oy)
{
    const PictureSpec* spec = findPicture(c.id);
    if (!spec)
        return;
    const Picture& pic = pics.get(c.id);
    int scale = pics.scale();
    double z = zoomOf(scale);
    PixelSize size = pixelSize(*spec, c.id >= kFirstSharedId ? 0 : theme, scale);
    double x = ox + int(c.x * z);
    double y = oy + int(c.y * z);
    // Text is drawn one glyph frame per character. 'A' is code 65 and takes frame 33; codes
    // outside the strip are held to its first or last frame.
    if (!c.text.empty()) {
        for (char ch : c.text) {
            int frame = std::clamp(int(ch) - 32, 0, spec->frames - 1);
            paintPicture(cr, pic, x, y, 0, frame * size.frameHeight, size.width,
                         size.frameHeight);
            // The gap is 1 pixel at zoom 1 and 2 pixels at 1.5 and 2, so a 6-pixel glyph at 1.5
            // advances by 9 + 2 = 11.
            x += size.width + int(z + 0.5);
        }
        return;
    }
    // Half the extra width is the scaled glow margin; it is zero for pictures that did not grow.
    // The margin is equal on all sides, so the same shift serves for y.
    double shift = (size.width - int(spec->width * z + 0.5)) / 2.0;
    double w = c.srcW > 0 ? c.srcW * z : size.width;
    paintPicture(cr, pic, x - shift, y - shift, c.srcX * z,
                 std::min(c.frame, spec->frames - 1) * size.frameHeight, w, size.frameHeight);
}

void label(cairo_t* cr, const std::string& s, double x, double y)
{
    cairo_set_source_rgb(cr, 0.85, 0.87, 0.9);
    cairo_set_font_face(cr, fontFace(Font::Sans));
    cairo_set_font_size(cr, 11);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

// The window as the editor assembles it at 100 % with the performance strip: the frame
// background, the sections with the pages named shown, the controls at their places.
void assembledWindow(cairo_t* cr, Pictures& pics, int theme, double ox, double oy,
                     std::initializer_list<const char*> pages)
{
    paintPicture(cr, pics.get(28), ox, oy);
    double z = zoomOf(pics.scale());
    for (const SectionLayout& l : sections()) {
        // Picks out the lower pages, which share the same space and are drawn only when named. By
        // the catalogue's figures, page A at (55, 300) qualifies, while the output at (709, 300)
        // does not and is always shown.
        bool page = l.backgrounds.size() > 0 && l.area.y >= 300 && l.area.x > 50 && l.area.x < 700;
        if (page && std::none_of(pages.begin(), pages.end(),
                                 [&](const char* n) { return std::string(n) == l.name; }))
            continue;
        double sx = ox + int((l.area.x + (l.onStrip ? 0 : kPerformanceShift)) * z);
        double sy = oy + int(l.area.y * z);
        if (!l.backgrounds.empty())
            paintPicture(cr, pics.get(l.backgrounds.front()), sx, sy);
        for (const Placement& c : l.controls)
            place(cr, pics, theme, c, sx, sy);
    }
}

// The preset browser with its buttons cut from the sheet, as the browser places them.
void assembledBrowser(cairo_t* cr, Pictures& pics, int theme, double ox, double oy)
{
    paintPicture(cr, pics.get(900), ox, oy);
    struct Kick {
        double x, y, src, w;
    };
    // These positions are not multiplied by the zoom, so the picture set must be at scale 1, as
    // contactSheet creates it.
    const Kick kicks[] = {{3, 433, 1, 64},     {70, 433, 68, 64},   {137, 433, 135, 64},
                          {204, 433, 202, 64}, {3, 457, 537, 64},   {70, 457, 269, 64},
                          {137, 457, 336, 64}, {204, 457, 604, 64}, {452, 457, 403, 64},
                          {386, 457, 1, 64},   {518, 457, 68, 64},  {584, 457, 135, 64},
                          {650, 457, 202, 64}, {716, 457, 537, 64}, {832, 457, 470, 64}};
    const Picture& sheet = pics.get(905);
    for (const Kick& k : kicks)
        paintPicture(cr, sheet, ox + k.x, oy + k.y, k.src, 0, k.w, 24);
    struct Toggle {
        double x, y, src, w, h, back;
    };
    const Toggle toggles[] = {{832, 4, 1653, 57, 22, -1}, {617, 4, 1870, 37, 21, 0},
                              {492, 4, 1543, 110, 22, -1}, {772, 4, 1710, 45, 22, -1},
                              {276, 3, 1840, 16, 22, -1}, {672, 4, 1762, 76, 22, 0}};
    // A negative back lowers the target and shortens the cut: y 4, height 22 and back -1 paint 21
    // rows from y 5.
    for (const Toggle& t : toggles)
        paintPicture(cr, sheet, ox + t.x, oy + t.y + std::max(0.0, -t.back), t.src,
                     std::max(0.0, t.back), t.w, t.h + std::min(0.0, t.back));
    place(cr, pics, theme, {901, 11, 10, 0}, ox, oy);
    place(cr, pics, theme, {911, 560, 379}, ox, oy);
    place(cr, pics, theme, {912, 585, 380}, ox, oy);
    place(cr, pics, theme, {913, 796, 458, 40}, ox, oy);
    place(cr, pics, theme, {910, 274, 380}, ox, oy);
}

Picture fromSurface(cairo_surface_t* surface)
{
    Picture out;
    out.width = cairo_image_surface_get_width(surface);
    out.height = cairo_image_surface_get_height(surface);
    out.pixels.resize(size_t(out.width) * out.height);
    // Cairo may still hold pending drawing, so it is flushed before the pixels are read. Its rows
    // can be longer than width times 4 bytes, hence the copy row by row.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < out.height; ++row)
        std::memcpy(&out.pixels[size_t(row) * out.width], data + size_t(row) * stride,
                    size_t(out.width) * 4);
    return out;
}

} // namespace

Picture assembledWindow(int theme, int scale)
{
    Pictures pics(theme, scale);
    double z = zoomOf(scale);
    // The canvas is cut to whole pixels while pictures round up: a height of 535 at 1.5 gives 802
    // rows, and the background's 803rd falls outside.
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, int(kWindowWidthWithStrip * z), int(kWindowHeight * z));
    cairo_t* cr = cairo_create(surface);
    assembledWindow(cr, pics, theme, 0, 0, {"envelope page A", "arpeggiator"});
    cairo_destroy(cr);
    Picture out = fromSurface(surface);
    cairo_surface_destroy(surface);
    return out;
}

Picture contactSheet(int theme)
{
    Pictures pics(theme);
    const double pad = 16;
    const double width = 1960 + 2 * pad;

    // Lay the catalogue out in rows first, to know the sheet's height.
    struct Cell {
        int32_t id;
        double x, y;
    };
    std::vector<Cell> cells;
    // This comes to 1067, below the window and the browser. The height of 235 is what remains of a
    // 535-pixel window below y 300.
    const double lowerTop = pad + 535 + pad + 484 + pad;
    const double lowerHeight = 235;
    double top = lowerTop + 2 * (lowerHeight + pad) + 2 * pad;
    double x = pad, y = top, rowHeight = 0;
    for (const PictureSpec& s : catalogue()) {
        // Both window backgrounds already appear at full size in the upper part of the sheet.
        if (s.kind == Kind::FrameBackground)
            continue;
        const Picture& pic = pics.get(s.id);
        PixelSize size = pixelSize(s, s.id >= kFirstSharedId ? 0 : theme, 1);
        int shown = std::min(s.frames, 8);
        // Up to eight frames with gaps of 4: a 40-pixel knob needs 348. The minimum of 60 leaves
        // room for the id label.
        double w = std::max(60.0, double(size.width * shown + 4 * (shown - 1)));
        double h = (s.frames > 1 ? size.frameHeight : pic.height) + 18;
        if (x + w > width - pad) {
            x = pad;
            y += rowHeight + pad;
            rowHeight = 0;
        }
        cells.push_back({s.id, x, y});
        x += w + pad;
        rowHeight = std::max(rowHeight, h);
    }
    double height = y + rowHeight + pad;

    Picture sheet;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width),
                                                          int(height));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.32, 0.33, 0.35);
    cairo_paint(cr);

    assembledWindow(cr, pics, theme, pad, pad, {"envelope page A", "arpeggiator"});
    // The other lower pages: the window's lower part again with them shown.
    const char* const others[2][2] = {{"LFO page A", "step sequencer 2"}, {"matrix page", ""}};
    for (int i = 0; i < 2; ++i) {
        double y = lowerTop + i * (lowerHeight + pad);
        // Moving the window up by 300 puts its lower part at y; the clip keeps the rest from
        // painting over what is above.
        cairo_save(cr);
        cairo_rectangle(cr, pad, y, 1024, lowerHeight);
        cairo_clip(cr);
        assembledWindow(cr, pics, theme, pad, y - 300, {others[i][0], others[i][1]});
        cairo_restore(cr);
    }
    assembledBrowser(cr, pics, theme, pad, pad + 535 + pad);
    paintPicture(cr, pics.get(908), pad + 900 + pad, pad + 535 + pad);
    paintPicture(cr, pics.get(1), pad + 1024 + pad, pad);

    for (const Cell& c : cells) {
        const PictureSpec& s = *findPicture(c.id);
        const Picture& pic = pics.get(c.id);
        PixelSize size = pixelSize(s, s.id >= kFirstSharedId ? 0 : theme, 1);
        label(cr, std::to_string(s.id), c.x, c.y + 11);
        int shown = std::min(s.frames, 8);
        for (int i = 0; i < shown; ++i) {
            // Spreads the samples over the strip, first and last frame included: 63 frames give 0,
            // 8, 17, 26, 35, 44, 53 and 62. A single frame is handled apart to avoid dividing by
            // zero.
            int frame = shown > 1 ? i * (s.frames - 1) / (shown - 1) : 0;
            double fh = s.frames > 1 ? size.frameHeight : pic.height;
            paintPicture(cr, pic, c.x + i * (size.width + 4), c.y + 16, 0,
                         frame * size.frameHeight, size.width, fh);
        }
    }
    cairo_destroy(cr);
    sheet = fromSurface(surface);
    cairo_surface_destroy(surface);
    return sheet;
}

} // namespace orvik::skins
