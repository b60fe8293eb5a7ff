/*
 * Reads single pixels of cairo image surfaces as straight-alpha colours and saves surfaces as PNG,
 * encoding in memory first so that an empty buffer stands for failure on the way to disk.
 */
#include "platform/gui/SurfaceUtils.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <fstream>

namespace vstgui {

namespace {
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
} // namespace

CColor surfacePixel(cairo_surface_t* s, int x, int y) {
    if (!s || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE || x < 0 || y < 0 ||
        x >= cairo_image_surface_get_width(s) || y >= cairo_image_surface_get_height(s))
        return kTransparentCColor;
    // Cairo may hold drawing back; the flush brings it into the image memory read below.
    cairo_surface_flush(s);
    uint32_t argb = 0;
    std::memcpy(&argb, cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + 4 * x, 4);
    const uint32_t a = argb >> 24;
    if (a == 0)
        return {0, 0, 0, 0};
    // Undoes the alpha multiplication, rounding to nearest: a stored 64 at alpha 128 gives (16320
    // + 64) / 128 = 128.
    auto channel = [a](uint32_t c) { return uint8_t((c * 255 + a / 2) / a); };
    return {channel((argb >> 16) & 0xFF), channel((argb >> 8) & 0xFF), channel(argb & 0xFF), uint8_t(a)};
}

std::vector<unsigned char> surfaceToPNG(cairo_surface_t* s) {
    std::vector<unsigned char> out;
    if (!s || cairo_surface_write_to_png_stream(s, appendBytes, &out) != CAIRO_STATUS_SUCCESS)
        out.clear();
    return out;
}

bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    // Checked before the file is opened, so a failed encoding does not truncate an existing file.
    if (bytes.empty())
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

} // namespace vstgui
