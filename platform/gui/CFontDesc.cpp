#include "platform/gui/CFontDesc.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <utility>

namespace vstgui {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Faces live for the whole process; every editor shares them. Fonts are made on UI
// threads only, but two hosts' UI threads may exist, so the table is locked.
struct FaceCache {
    std::mutex mutex;
    std::map<std::pair<std::string, int32_t>, cairo_font_face_t*> faces;
    void clear() {
        for (auto& [key, face] : faces)
            cairo_font_face_destroy(face);
        faces.clear();
    }
    ~FaceCache() { clear(); }
};

FaceCache& faceCache() {
    static FaceCache cache;
    return cache;
}

// One image surface for measuring text without a drawing target.
double measure(cairo_font_face_t* face, double size, const std::string& text) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_text_extents_t extents{};
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return extents.x_advance;
}

CFontDesc systemFont("Arial", 12);
CFontDesc veryBigFont("Arial", 18);
CFontDesc bigFont("Arial", 14);
CFontDesc normalFont("Arial", 12);
CFontDesc smallFont("Arial", 11);
CFontDesc smallerFont("Arial", 10);
CFontDesc verySmallFont("Arial", 9);
CFontDesc symbolFont("Symbol", 12);

} // namespace

const CFontRef kSystemFont = &systemFont;
const CFontRef kNormalFontVeryBig = &veryBigFont;
const CFontRef kNormalFontBig = &bigFont;
const CFontRef kNormalFont = &normalFont;
const CFontRef kNormalFontSmall = &smallFont;
const CFontRef kNormalFontSmaller = &smallerFont;
const CFontRef kNormalFontVerySmall = &verySmallFont;
const CFontRef kSymbolFont = &symbolFont;

CFontDesc::CFontDesc(std::string name, CCoord size, int32_t style)
    : name_(std::move(name)), size_(size), style_(style) {}

std::string CFontDesc::getPlatformFamily() const {
    const std::string n = lower(name_);
    if (n.empty() || n == "arial" || n == "helvetica" || n == "sans-serif")
        return "Liberation Sans";
    if (n == "arial narrow")
        return "Liberation Sans Narrow";
    if (n == "times new roman" || n == "times" || n == "serif")
        return "Liberation Serif";
    if (n == "courier new" || n == "courier" || n == "monospace")
        return "Liberation Mono";
    return name_;
}

cairo_font_face_t* CFontDesc::getFontFace() const {
    const int32_t faceBits = style_ & (kBoldFace | kItalicFace);
    auto key = std::make_pair(getPlatformFamily(), faceBits);
    auto& cache = faceCache();
    std::lock_guard<std::mutex> guard(cache.mutex);
    auto it = cache.faces.find(key);
    if (it != cache.faces.end())
        return it->second;
    cairo_font_face_t* face = cairo_toy_font_face_create(
        key.first.c_str(), (faceBits & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
        (faceBits & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        return nullptr;
    }
    cache.faces.emplace(key, face);
    return face;
}

void releaseFontFaces() {
    auto& cache = faceCache();
    std::lock_guard<std::mutex> guard(cache.mutex);
    cache.clear();
}

CCoord CFontDesc::getStringWidth(const std::string& text) const {
    cairo_font_face_t* face = getFontFace();
    return face ? measure(face, size_, text) : 0;
}

} // namespace vstgui
