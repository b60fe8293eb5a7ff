#pragma once

#include <cstddef>

typedef struct _cairo_surface cairo_surface_t;

namespace vstgui {

// A fast reader for the plain PNG pictures the skins are made of: 8 bits per channel, RGB
// or RGBA, not interlaced, no transparency chunk. It inflates and unfilters one row at a
// time straight into a cairo image (premultiplied ARGB32 for RGBA, RGB24 for RGB), with
// the same pixels cairo's own reader gives, at a fraction of its cost: the zlib checksum
// is left to the chunk checksums, which are checked, and the rows need one pass.
// Null for anything else (other formats, damaged data): the caller falls back to cairo.
cairo_surface_t* decodePlainPng(const unsigned char* data, std::size_t size);

} // namespace vstgui
