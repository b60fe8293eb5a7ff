#include "tools/skins/Render.h"

#include <zlib.h>

#include <cstdlib>
#include <stdexcept>

namespace orvik::skins {

namespace {

// The strongest deflate level: the set is drawn once per build, and film strips whose
// frames fit deflate's 32 KB window shrink by far the most.
constexpr int kLevel = 9;

void put32(std::vector<unsigned char>& out, uint32_t v)
{
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void chunk(std::vector<unsigned char>& out, const char type[4], const unsigned char* data,
           size_t size)
{
    put32(out, uint32_t(size));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    uLong crc = crc32(0, out.data() + start, uInt(out.size() - start));
    put32(out, uint32_t(crc));
}

uint8_t paeth(int a, int b, int c)
{
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// Filters one row the five PNG ways and keeps the one with the smallest sum of
// absolute values (the usual heuristic); deterministic for the same pixels.
uint8_t filtered(int type, const uint8_t* row, const uint8_t* prev, size_t i, int bpp)
{
    int a = i >= size_t(bpp) ? row[i - bpp] : 0;
    int b = prev ? prev[i] : 0;
    int c = prev && i >= size_t(bpp) ? prev[i - bpp] : 0;
    switch (type) {
    case 1: return uint8_t(row[i] - a);
    case 2: return uint8_t(row[i] - b);
    case 3: return uint8_t(row[i] - ((a + b) >> 1));
    case 4: return uint8_t(row[i] - paeth(a, b, c));
    default: return row[i];
    }
}

void filterRow(const uint8_t* row, const uint8_t* prev, size_t n, int bpp,
               std::vector<uint8_t>& out)
{
    long best = -1;
    int bestType = 0;
    for (int type = 0; type < 5; ++type) {
        long sum = 0;
        for (size_t i = 0; i < n && (best < 0 || sum < best); ++i) {
            uint8_t v = filtered(type, row, prev, i, bpp);
            sum += v < 128 ? v : 256 - v;
        }
        if (best < 0 || sum < best) {
            best = sum;
            bestType = type;
        }
    }
    out.push_back(uint8_t(bestType));
    for (size_t i = 0; i < n; ++i)
        out.push_back(filtered(bestType, row, prev, i, bpp));
}

} // namespace

std::vector<unsigned char> encodePng(const Picture& picture)
{
    const int w = picture.width;
    const int h = picture.height;
    bool opaque = true;
    for (uint32_t p : picture.pixels)
        if ((p >> 24) != 255) {
            opaque = false;
            break;
        }
    const int bpp = opaque ? 3 : 4;

    // Straight (not premultiplied) colour, as PNG keeps it.
    std::vector<uint8_t> pixels(size_t(w) * h * bpp);
    size_t o = 0;
    for (uint32_t p : picture.pixels) {
        unsigned a = p >> 24;
        unsigned r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        if (a != 0 && a != 255) {
            r = (r * 255 + a / 2) / a;
            g = (g * 255 + a / 2) / a;
            b = (b * 255 + a / 2) / a;
        } else if (a == 0) {
            r = g = b = 0;
        }
        pixels[o++] = uint8_t(r);
        pixels[o++] = uint8_t(g);
        pixels[o++] = uint8_t(b);
        if (!opaque)
            pixels[o++] = uint8_t(a);
    }

    const size_t rowBytes = size_t(w) * bpp;
    std::vector<uint8_t> rows;
    rows.reserve((rowBytes + 1) * h);
    for (int y = 0; y < h; ++y)
        filterRow(&pixels[y * rowBytes], y ? &pixels[(y - 1) * rowBytes] : nullptr, rowBytes,
                  bpp, rows);

    uLongf packedSize = compressBound(uLong(rows.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), uLong(rows.size()), kLevel) != Z_OK)
        throw std::runtime_error("PNG compression failed");
    packed.resize(packedSize);

    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    put32(header, uint32_t(w));
    put32(header, uint32_t(h));
    header.push_back(8);                // bit depth
    header.push_back(opaque ? 2 : 6);   // RGB or RGBA
    header.push_back(0);                // deflate
    header.push_back(0);                // adaptive filtering
    header.push_back(0);                // not interlaced
    chunk(out, "IHDR", header.data(), header.size());
    chunk(out, "IDAT", packed.data(), packed.size());
    chunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace orvik::skins
