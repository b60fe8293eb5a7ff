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
// threads only, but two hosts' UI threads may exist, so the tables are locked. Beside the
// faces, the scaled font each face and size measures text with: made once, it spares a
// surface and a context per measured text (lists measure thousands of names).
struct FaceCache {
    std::mutex mutex;
    std::map<std::pair<std::string, int32_t>, cairo_font_face_t*> faces;
    std::map<std::pair<cairo_font_face_t*, double>, cairo_scaled_font_t*> measuring;
    void clear() {
        for (auto& [key, font] : measuring)
            cairo_scaled_font_destroy(font);
        measuring.clear();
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

// The scaled font of a 1x1 image context set to the face and size with unhinted metrics,
// as text is measured without a drawing target; null when cairo cannot make it.
cairo_scaled_font_t* measuringFont(cairo_font_face_t* face, double size) {
    auto& cache = faceCache();
    const auto key = std::make_pair(face, size);
    {
        std::lock_guard<std::mutex> guard(cache.mutex);
        if (auto it = cache.measuring.find(key); it != cache.measuring.end())
            return it->second;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_scaled_font_t* font = cairo_scaled_font_reference(cairo_get_scaled_font(cr));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(font);
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(cache.mutex);
    // Another thread may have made it meanwhile: the first one stays.
    const auto [it, inserted] = cache.measuring.emplace(key, font);
    if (!inserted)
        cairo_scaled_font_destroy(font);
    return it->second;
}

// The text's advance, as cairo_text_extents on such a context gives it.
double measure(cairo_font_face_t* face, double size, const std::string& text) {
    cairo_scaled_font_t* font = measuringFont(face, size);
    if (!font)
        return 0;
    cairo_text_extents_t extents{};
    cairo_scaled_font_text_extents(font, text.c_str(), &extents);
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
