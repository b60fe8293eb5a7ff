#include "platform/gui/PlainPng.h"

#include "platform/gui/CBitmap.h"

#include <cairo.h>
#include <emmintrin.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace vstgui {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int kColorRgb = 2;
constexpr int kColorRgba = 6;

uint32_t pngBigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// One chunk of the file: its type and data, the checksum already checked.
struct Chunk {
    const unsigned char* type = nullptr;
    const unsigned char* data = nullptr;
    uint32_t length = 0;
};

class ChunkReader {
public:
    ChunkReader(const unsigned char* data, std::size_t size) : data_(data), size_(size), pos_(8) {}
    // False at the end or on a damaged chunk.
    bool next(Chunk& chunk) {
        if (size_ - pos_ < 12)
            return false;
        const uint32_t length = pngBigEndian32(data_ + pos_);
        if (length > size_ - pos_ - 12)
            return false;
        const unsigned char* type = data_ + pos_ + 4;
        const uint32_t crc = pngBigEndian32(type + 4 + length);
        if (uint32_t(crc32(crc32(0, nullptr, 0), type, length + 4)) != crc)
            return false;
        chunk = {type, type + 4, length};
        pos_ += 12 + std::size_t(length);
        return true;
    }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_;
};

bool isType(const Chunk& c, const char* name) { return std::memcmp(c.type, name, 4) == 0; }

// The same rounding as cairo's reader, so both give the same pixels.
inline uint32_t premultiply(uint32_t alpha, uint32_t color) {
    const uint32_t t = alpha * color + 0x80;
    return (t + (t >> 8)) >> 8;
}

template <int Bpp>
inline __m128i load(const unsigned char* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, Bpp);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(v)), _mm_setzero_si128());
}

inline __m128i absolute(__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x)); }

inline __m128i choose(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// The Paeth filter, a pixel at a time in 16-bit lanes: each byte predicted by the one of
// left (a), above (b) and above left (c) nearest to a + b - c, ties going to a, then b.
template <int Bpp>
void unpaeth(unsigned char* row, const unsigned char* prior, std::size_t length) {
    __m128i a = _mm_setzero_si128();
    __m128i c = _mm_setzero_si128();
    for (std::size_t i = 0; i + Bpp <= length; i += Bpp) {
        const __m128i b = load<Bpp>(prior + i);
        const __m128i towardA = _mm_sub_epi16(b, c); // p - a
        const __m128i towardB = _mm_sub_epi16(a, c); // p - b
        const __m128i pa = absolute(towardA);
        const __m128i pb = absolute(towardB);
        const __m128i pc = absolute(_mm_add_epi16(towardA, towardB));
        const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        __m128i nearest = choose(_mm_cmpeq_epi16(pb, smallest), b, c);
        nearest = choose(_mm_cmpeq_epi16(pa, smallest), a, nearest);
        const __m128i x = _mm_and_si128(_mm_add_epi16(load<Bpp>(row + i), nearest), _mm_set1_epi16(0xFF));
        const uint32_t packed = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(x, x)));
        std::memcpy(row + i, &packed, Bpp);
        a = x;
        c = b;
    }
}

// Undoes a row's filter in place; prior is the previous row, unfiltered (zeros above the first).
bool unfilter(unsigned char filter, unsigned char* row, const unsigned char* prior, std::size_t length, int bpp) {
    switch (filter) {
        case 0:
            return true;
        case 1:
            for (std::size_t i = std::size_t(bpp); i < length; ++i)
                row[i] = static_cast<unsigned char>(row[i] + row[i - bpp]);
            return true;
        case 2:
            for (std::size_t i = 0; i < length; ++i)
                row[i] = static_cast<unsigned char>(row[i] + prior[i]);
            return true;
        case 3:
            for (int i = 0; i < bpp; ++i)
                row[i] = static_cast<unsigned char>(row[i] + (prior[i] >> 1));
            for (std::size_t i = std::size_t(bpp); i < length; ++i)
                row[i] = static_cast<unsigned char>(row[i] + ((unsigned(row[i - bpp]) + prior[i]) >> 1));
            return true;
        case 4:
            if (bpp == 4)
                unpaeth<4>(row, prior, length);
            else
                unpaeth<3>(row, prior, length);
            return true;
        default:
            return false;
    }
}

// The zlib stream of the image data, fed from the data chunks as they come.
class ImageData {
public:
    explicit ImageData(ChunkReader& reader) : reader_(reader) {}
    ~ImageData() {
        if (started_)
            inflateEnd(&z_);
    }
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

    // Starts with the first data chunk (already read).
    bool start(const Chunk& first) {
        if (first.length < 2)
            return false;
        // The zlib header: deflate, no preset dictionary, a valid check. The stream is then
        // inflated raw, so its closing checksum is not recomputed.
        const unsigned cmf = first.data[0], flg = first.data[1];
        if ((cmf & 0x0F) != 8 || (flg & 0x20) || ((cmf << 8) | flg) % 31 != 0)
            return false;
        std::memset(&z_, 0, sizeof z_);
        if (inflateInit2(&z_, -15) != Z_OK)
            return false;
        started_ = true;
        z_.next_in = const_cast<unsigned char*>(first.data + 2);
        z_.avail_in = first.length - 2;
        return true;
    }
    // Fills out with exactly length bytes of the inflated stream.
    bool read(unsigned char* out, std::size_t length) {
        z_.next_out = out;
        z_.avail_out = static_cast<uInt>(length);
        while (z_.avail_out > 0) {
            if (z_.avail_in == 0 && !nextDataChunk())
                return false;
            const int status = inflate(&z_, Z_NO_FLUSH);
            if (status == Z_STREAM_END)
                return z_.avail_out == 0;
            if (status != Z_OK && status != Z_BUF_ERROR)
                return false;
            if (status == Z_BUF_ERROR && z_.avail_in > 0)
                return false;
        }
        return true;
    }

private:
    bool nextDataChunk() {
        Chunk c;
        while (reader_.next(c)) {
            if (isType(c, "IDAT")) {
                z_.next_in = const_cast<unsigned char*>(c.data);
                z_.avail_in = c.length;
                return true;
            }
            // The data chunks follow each other; anything else ends them.
            return false;
        }
        return false;
    }

    ChunkReader& reader_;
    z_stream z_{};
    bool started_ = false;
};

} // namespace

cairo_surface_t* decodePlainPng(const unsigned char* data, std::size_t size) {
    int32_t width = 0, height = 0;
    if (!CBitmap::readPNGSize(data, size, width, height))
        return nullptr;
    ChunkReader reader(data, size);
    Chunk header;
    if (!reader.next(header) || !isType(header, "IHDR") || header.length != 13)
        return nullptr;
    const int depth = header.data[8], color = header.data[9];
    if (depth != 8 || (color != kColorRgb && color != kColorRgba) || header.data[10] != 0 || header.data[11] != 0 ||
        header.data[12] != 0)
        return nullptr;
    // Up to the first data chunk; a palette or transparency chunk is cairo's to handle.
    Chunk chunk;
    bool found = false;
    while (!found && reader.next(chunk)) {
        if (isType(chunk, "IDAT"))
            found = true;
        else if (isType(chunk, "tRNS") || isType(chunk, "PLTE"))
            return nullptr;
    }
    ImageData image(reader);
    if (!found || !image.start(chunk))
        return nullptr;

    const int bpp = color == kColorRgba ? 4 : 3;
    const std::size_t rowBytes = std::size_t(width) * std::size_t(bpp);
    cairo_surface_t* surface =
        cairo_image_surface_create(color == kColorRgba ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Two rows with their filter byte: the current one and the one above.
    std::vector<unsigned char> rows(2 * (rowBytes + 1), 0);
    unsigned char* current = rows.data();
    unsigned char* prior = rows.data() + rowBytes + 1;
    for (int y = 0; y < height; ++y) {
        if (!image.read(current, rowBytes + 1) || !unfilter(current[0], current + 1, prior + 1, rowBytes, bpp)) {
            cairo_surface_destroy(surface);
            return nullptr;
        }
        const unsigned char* in = current + 1;
        auto* out = reinterpret_cast<uint32_t*>(pixels + std::size_t(y) * std::size_t(stride));
        if (bpp == 4) {
            for (int x = 0; x < width; ++x, in += 4) {
                const uint32_t a = in[3];
                if (a == 0)
                    out[x] = 0;
                else if (a == 0xFF)
                    out[x] = 0xFF000000u | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
                else
                    out[x] = (a << 24) | (premultiply(a, in[0]) << 16) | (premultiply(a, in[1]) << 8) |
                             premultiply(a, in[2]);
            }
        } else {
            for (int x = 0; x < width; ++x, in += 3)
                out[x] = 0xFF000000u | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
        }
        std::swap(current, prior);
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

} // namespace vstgui
