/*
 * Turns a catalogue entry into pixels and paints finished pictures onto other cairo contexts.
 * renderPicture chooses palette and sizes, lets a Painter draw on a surface scaled by the zoom,
 * then copies the pixels out together with the recorded texts. Backgrounds are drawn in one call;
 * other kinds are drawn frame by frame, stacked downwards.
 */
#include "tools/skins/Render.h"

#include "tools/skins/Catalogue.h"
#include "tools/skins/Drawing.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace orvik::skins {

namespace {

// Owning the cairo objects this way releases them when renderPicture throws, too.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Chooses only the drawing routine; the palette follows from the id. A kind missing from this list
// goes to drawControl.
bool drawnAsBrowserPicture(Kind kind)
{
    switch (kind) {
    case Kind::BrowserBackground:
    case Kind::Spinner:
    case Kind::StateIcons:
    case Kind::LeafIcons:
    case Kind::ButtonSheet:
    case Kind::CheckBox:
    case Kind::DialogPanel:
    case Kind::ListPane:
    case Kind::DefaultIcon:
    case Kind::MenuDots:
    case Kind::Keyboard:
    case Kind::GenerationSheet:
        return true;
    default:
        return false;
    }
}

// Keeps the part of each text's ink box that lies in the picture; drops the rest.
void clipRecords(std::vector<TextRecord>& texts, int width, int height)
{
    std::vector<TextRecord> kept;
    for (TextRecord& t : texts) {
        t.inkLeft = std::max(t.inkLeft, 0.0);
        t.inkTop = std::max(t.inkTop, 0.0);
        t.inkRight = std::min(t.inkRight, double(width));
        t.inkBottom = std::min(t.inkBottom, double(height));
        // A box wholly outside ends up inverted by the clamping: ink from 12 to 20 in a picture 8
        // wide becomes 12 to 8 and is dropped.
        if (t.inkRight > t.inkLeft && t.inkBottom > t.inkTop)
            kept.push_back(std::move(t));
    }
    texts = std::move(kept);
}

} // namespace

Picture renderPicture(int32_t baseId, int theme, int scale, const RenderOptions& options)
{
    const PictureSpec* spec = findPicture(baseId);
    if (!spec)
        throw std::invalid_argument("no skin picture " + std::to_string(baseId));
    // Checked here because palette() would quietly clamp a wrong theme. Shared pictures need a
    // valid theme as well, although it does not affect them.
    if (theme < 0 || theme >= kThemeCount || scale < 1 || scale > kScaleCount)
        throw std::invalid_argument("theme or scale out of range");
    const bool shared = baseId >= kFirstSharedId;
    const Palette& pal = shared ? browserPalette() : palette(theme);
    // Shared pictures take their sizes from theme 0, so they come out the same for every theme.
    const int sizeTheme = shared ? 0 : theme;
    PixelSize px = pixelSize(*spec, sizeTheme, scale);
    PixelSize base = baseSize(*spec, sizeTheme);
    double zoom = zoomOf(scale);

    Picture out;
    out.width = px.width;
    out.height = px.height();
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out.width, out.height));
    Context cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), zoom, zoom);
    Painter painter(cr.get(), zoom, &out.texts, options.drawTexts);
    // Half of the width the theme adds around the control, rounded down: 5 extra pixels give 2.
    int margin = (base.width - spec->width) / 2;

    if (spec->kind == Kind::FrameBackground || spec->kind == Kind::SectionBackground) {
        drawBackground(painter, *spec, pal);
    } else {
        for (int f = 0; f < spec->frames; ++f) {
            // Each frame starts on a whole device row, and nothing spills into the next.
            double top = double(f * px.frameHeight) / zoom;
            // The top is in design units, so the context's scale brings it back to a whole row: at
            // zoom 1.5 with 31-pixel frames, frame 1 starts at 20.67, which is row 31.
            Rect cell{0, top, double(base.width), double(base.frameHeight)};
            // Clips only ever shrink, so without this save and the restore below the second frame
            // would be cut to its overlap with the first.
            cairo_save(cr.get());
            cairo_rectangle(cr.get(), cell.x, cell.y, cell.w, cell.h);
            cairo_clip(cr.get());
            if (drawnAsBrowserPicture(spec->kind))
                drawBrowserPicture(painter, *spec, pal, f, cell);
            else
                drawControl(painter, *spec, pal, f, cell, margin);
            cairo_restore(cr.get());
        }
    }
    // Cairo must finish pending drawing before its memory is read directly. The status also
    // catches a failed creation, which yields an error surface rather than null.
    cairo_surface_flush(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("drawing skin picture " + std::to_string(baseId) + " failed");

    out.pixels.resize(size_t(out.width) * out.height);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // Cairo sets the row stride, while Picture has no padding, hence the copy row by row.
    int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < out.height; ++y)
        std::memcpy(&out.pixels[size_t(y) * out.width], data + size_t(y) * stride,
                    size_t(out.width) * 4);
    clipRecords(out.texts, out.width, out.height);
    return out;
}

void paintPicture(cairo_t* cr, const Picture& picture, double x, double y, double srcX,
                  double srcY, double w, double h)
{
    // A negative size means up to the picture's edge: width 100 with srcX 40 leaves 60.
    if (w < 0)
        w = picture.width - srcX;
    if (h < 0)
        h = picture.height - srcY;
    // Borrows the picture's pixels without copying; the const_cast only satisfies cairo's
    // signature, as the surface serves purely as a source.
    Surface s(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(picture.pixels.data())),
        CAIRO_FORMAT_ARGB32, picture.width, picture.height, picture.width * 4));
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // Shifts the whole picture so that srcX lands on x: srcX 40 at x 10 puts its left edge at -30,
    // and the clip hides the rest.
    cairo_set_source_surface(cr, s.get(), x - srcX, y - srcY);
    cairo_paint(cr);
    cairo_restore(cr);
}

} // namespace orvik::skins
