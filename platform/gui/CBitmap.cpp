/*
 * Holds one picture as a cairo surface, made from a compiled-in PNG resource, from PNG bytes
 * passed in, or as an empty picture of a given size. PNG data passes readPNGSize before any pixel
 * is decoded, and the decoded size must match that header. A resource moves from resource_ to
 * surface_ on the first getSurface, the call that drawing, pixel reads and PNG export all rely on.
 */
#include "platform/gui/CBitmap.h"

#include "platform/gui/CDrawContext.h"
#include "platform/gui/DecodedPictures.h"
#include "platform/gui/Resources.h"
#include "platform/gui/SurfaceUtils.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

namespace vstgui {

namespace {

struct ReadCursor {
    const unsigned char* data;
    std::size_t size;
    std::size_t pos;
};

cairo_status_t readFromMemory(void* closure, unsigned char* out, unsigned int length) {
    auto* c = static_cast<ReadCursor*>(closure);
    // pos never passes size, so this subtraction cannot wrap, while pos + length could. With size
    // 100 and pos 90, a request for 20 bytes fails and copies nothing.
    if (length > c->size - c->pos)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, c->data + c->pos, length);
    c->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

uint32_t bigEndian32(const unsigned char* p) {
    // Each byte is widened before its shift, so a first byte of 0x80 or more cannot overflow a
    // signed int. The bytes 00 00 01 00 give 256.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

} // namespace

CBitmap::CBitmap(int32_t resourceId) : resourceId_(resourceId) {
    const ResourceData res = findResource(resourceId);
    if (res.data && res.size && readPNGSize(res.data, res.size, width_, height_)) {
        resource_ = res.data;
        resourceSize_ = res.size;
    }
}

cairo_surface_t* CBitmap::getSurface() const {
    if (resource_) {
        surface_ = DecodedPictures::acquire(resource_, resourceSize_);
        // Cleared whether or not decoding worked, so a bad picture is tried only once; after a
        // failure isLoaded is false and getWidth and getHeight return 0.
        resource_ = nullptr;
        // A picture whose header promised another size is not shown at all.
        if (surface_ && (cairo_image_surface_get_width(surface_) != width_ ||
                         cairo_image_surface_get_height(surface_) != height_)) {
            cairo_surface_destroy(surface_);
            surface_ = nullptr;
        }
    }
    return surface_;
}

CBitmap::CBitmap(CCoord width, CCoord height) {
    const int w = int(std::ceil(width));
    const int h = int(std::ceil(height));
    // The product is taken in 64 bits. 16384 x 2048 is exactly kMaxPixels and passes, while 16384
    // x 2049 is refused although both sides are allowed.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || int64_t(w) * h > kMaxPixels)
        return;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // cairo reports failure through an error surface, not a null pointer, so the status decides,
    // and the error surface is released as well.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        return;
    }
    width_ = w;
    height_ = h;
}

CBitmap::~CBitmap() {
    if (surface_)
        cairo_surface_destroy(surface_);
}

// width and height are written only on success. The 33 bytes required are signature 8, chunk
// length 4, type 4, data 13 and checksum 4, which covers the reads below.
bool CBitmap::readPNGSize(const void* data, std::size_t size, int32_t& width, int32_t& height) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* p = static_cast<const unsigned char*>(data);
    // Signature, then the header chunk: length 13, "IHDR", width, height.
    if (!p || size < 33 || size > kMaxPNGBytes || std::memcmp(p, signature, 8) != 0)
        return false;
    if (bigEndian32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t w = bigEndian32(p + 16);
    const uint32_t h = bigEndian32(p + 20);
    if (w == 0 || h == 0 || w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide) || int64_t(w) * h > kMaxPixels)
        return false;
    width = int32_t(w);
    height = int32_t(h);
    return true;
}

// Expects a bitmap that has no surface yet, as fromPNG provides, because surface_ is overwritten
// without a release.
bool CBitmap::decode(const unsigned char* data, std::size_t size) {
    int32_t w = 0;
    int32_t h = 0;
    if (!readPNGSize(data, size, w, h))
        return false;
    ReadCursor cursor{data, size, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readFromMemory, &cursor);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_width(s) != w ||
        cairo_image_surface_get_height(s) != h) {
        cairo_surface_destroy(s);
        return false;
    }
    surface_ = s;
    width_ = w;
    height_ = h;
    return true;
}

SharedPointer<CBitmap> CBitmap::fromPNG(const void* data, std::size_t size) {
    auto bitmap = owned(new CBitmap());
    if (!bitmap->decode(static_cast<const unsigned char*>(data), size))
        return {};
    return bitmap;
}

CCoord CBitmap::getWidth() const { return isLoaded() ? width_ : 0; }

CCoord CBitmap::getHeight() const { return isLoaded() ? height_ : 0; }

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset, float alpha) {
    if (context)
        context->drawBitmap(this, rect, offset, alpha);
}

CColor CBitmap::getPixel(int32_t x, int32_t y) const { return surfacePixel(getSurface(), x, y); }

std::vector<unsigned char> CBitmap::encodePNG() const { return surfaceToPNG(getSurface()); }

bool CBitmap::writePNG(const std::string& path) const { return writeBytes(path, encodePNG()); }

} // namespace vstgui
