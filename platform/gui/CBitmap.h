#pragma once

#include "platform/gui/CBaseObject.h"
#include "platform/gui/CColor.h"
#include "platform/gui/CRect.h"

#include <cstddef>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace vstgui {

class CDrawContext;

// A picture in memory (32-bit premultiplied ARGB). Film strips hold their frames stacked
// vertically; controls draw one frame by passing its offset to draw().
// A picture of a compiled-in resource knows its size from the PNG header at once and is
// decoded when it is first drawn or read, from the process's shared store of decoded
// pictures (DecodedPictures.h), so building views decodes nothing they do not show.
// A bitmap is used on one UI thread.
class CBitmap : public CBaseObject {
public:
    // Limits for PNG data from outside (preset icons from files): checked on the header
    // before anything is decoded, so a damaged or hostile file costs no memory.
    static constexpr std::size_t kMaxPNGBytes = 32u * 1024u * 1024u;
    static constexpr int32_t kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = 32ll * 1024 * 1024;

    // The PNG resource of that id (Resources.h); isLoaded() is false when it is absent
    // or its header is refused. Never drawn into.
    explicit CBitmap(int32_t resourceId);
    // A transparent picture of that size (whole pixels, at least 1 x 1 when positive).
    CBitmap(CCoord width, CCoord height);
    ~CBitmap() override;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // Decodes PNG bytes; null when the bytes are not a PNG within the limits or fail to decode.
    static SharedPointer<CBitmap> fromPNG(const void* data, std::size_t size);
    // Reads width and height from a PNG header; false when it is no PNG or outside the limits.
    static bool readPNGSize(const void* data, std::size_t size, int32_t& width, int32_t& height);

    // There is a picture: decoded, or a resource whose header was read.
    bool isLoaded() const { return surface_ != nullptr || resource_ != nullptr; }
    int32_t getResourceId() const { return resourceId_; }
    CCoord getWidth() const;
    CCoord getHeight() const;

    // Draws the part of the picture that starts at offset into rect.
    void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(), float alpha = 1.f);

    // The pixels; a resource's picture is decoded here the first time. Null when there is
    // no picture or it does not decode.
    cairo_surface_t* getSurface() const;
    // The pixel un-premultiplied; transparent outside the picture.
    CColor getPixel(int32_t x, int32_t y) const;
    // The picture as PNG bytes (empty when not loaded).
    std::vector<unsigned char> encodePNG() const;
    bool writePNG(const std::string& path) const;

private:
    CBitmap() = default;
    bool decode(const unsigned char* data, std::size_t size);

    mutable cairo_surface_t* surface_ = nullptr;
    // The PNG bytes of a resource not decoded yet (compiled in, never freed); null once
    // decoded or when there is none.
    mutable const unsigned char* resource_ = nullptr;
    std::size_t resourceSize_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t resourceId_ = -1;
};

} // namespace vstgui
