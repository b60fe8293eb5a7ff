#include "tools/skins/Render.h"

#include <zlib.h>

#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace orvik::skins {

namespace {

// Deflate at its strongest level and largest memory, but with the match search cut to a
// quarter: the set comes out 2 % larger and is drawn in 40 % less time.
constexpr int kLevel = 9;
constexpr int kMaxChain = 1024;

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

// One PNG filter applied to a row, written to out (when given) and scored by the sum of
// absolute values; scoring stops once it passes limit. The filter type is a template
// argument so each loop is simple enough to run fast.
template <int Type>
long applyFilter(const uint8_t* row, const uint8_t* prev, size_t n, int bpp, uint8_t* out,
                 long limit)
{
    long sum = 0;
    for (size_t i = 0; i < n; ++i) {
        int a = i >= size_t(bpp) ? row[i - bpp] : 0;
        int b = prev ? prev[i] : 0;
        int c = prev && i >= size_t(bpp) ? prev[i - bpp] : 0;
        uint8_t v = row[i];
        if constexpr (Type == 1)
            v = uint8_t(v - a);
        else if constexpr (Type == 2)
            v = uint8_t(v - b);
        else if constexpr (Type == 3)
            v = uint8_t(v - ((a + b) >> 1));
        else if constexpr (Type == 4)
            v = uint8_t(v - paeth(a, b, c));
        if (out)
            out[i] = v;
        sum += v < 128 ? v : 256 - v;
        if (!out && sum >= limit)
            break;
    }
    return sum;
}

using FilterFn = long (*)(const uint8_t*, const uint8_t*, size_t, int, uint8_t*, long);
constexpr FilterFn kFilters[5] = {applyFilter<0>, applyFilter<1>, applyFilter<2>,
                                  applyFilter<3>, applyFilter<4>};

// Keeps the filter with the smallest sum of absolute values, the usual heuristic;
// deterministic for the same pixels.
void filterRow(const uint8_t* row, const uint8_t* prev, size_t n, int bpp,
               std::vector<uint8_t>& out)
{
    long best = kFilters[0](row, prev, n, bpp, nullptr, std::numeric_limits<long>::max());
    int bestType = 0;
    for (int type = 1; type < 5; ++type) {
        long sum = kFilters[type](row, prev, n, bpp, nullptr, best);
        if (sum < best) {
            best = sum;
            bestType = type;
        }
    }
    out.push_back(uint8_t(bestType));
    size_t at = out.size();
    out.resize(at + n);
    kFilters[bestType](row, prev, n, bpp, out.data() + at, 0);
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

    std::vector<unsigned char> packed(compressBound(uLong(rows.size())));
    z_stream z{};
    if (deflateInit2(&z, kLevel, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("PNG compression failed");
    deflateTune(&z, 32, 258, 258, kMaxChain);
    z.next_in = rows.data();
    z.avail_in = uInt(rows.size());
    z.next_out = packed.data();
    z.avail_out = uInt(packed.size());
    int status = deflate(&z, Z_FINISH);
    packed.resize(z.total_out);
    deflateEnd(&z);
    if (status != Z_STREAM_END)
        throw std::runtime_error("PNG compression failed");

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
