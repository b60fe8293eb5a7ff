/*
 * Converts bytes in memory to and from base64, raw deflate and gzip. The combined functions chain
 * the steps: compress and then encode in one direction, decode and then inflate in the other.
 * Failures come back as nullopt, and inflating is bounded by the caller's maxOutput, so a small
 * input cannot grow without limit. Calls share only constant tables.
 */
#include "platform/kit/Codec.h"

#include <array>
#include <zlib.h>

namespace orvik::kit {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Built at compile time as the inverse of kAlphabet: 'A' gives 0, '/' gives 63, and -1 marks
// characters outside the alphabet.
constexpr std::array<std::int8_t, 256> makeDecodeTable() {
    std::array<std::int8_t, 256> table {};
    for (auto& entry : table)
        entry = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr std::array<std::int8_t, 256> kDecode = makeDecodeTable();

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// zlib counts in uInt; feed large inputs in slices.
constexpr std::size_t kSlice = 1u << 30;

} // namespace

std::string base64Encode(std::span<const std::uint8_t> data) {
    std::string out;
    // Rounds up to whole groups of four: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    std::size_t rest = data.size() - i;
    // One or two bytes are left, padded with zero bits: "M" (0x4D) gives the values 19 and 16, so
    // "TQ==", and "Ma" gives "TWE=".
    if (rest > 0) {
        std::uint32_t v = data[i] << 16;
        if (rest == 2)
            v |= data[i + 1] << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string base64Encode(std::string_view data) { return base64Encode(asBytes(data)); }

std::optional<Bytes> base64Decode(std::string_view text) {
    Bytes out;
    out.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t accumulator = 0;
    int bits = 0;
    int sextets = 0;
    int padding = 0;
    for (char c : text) {
        if (isSpace(c))
            continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        if (padding > 0)
            return std::nullopt; // data after padding
        // The cast keeps bytes above 0x7F from becoming a negative index.
        int value = kDecode[static_cast<unsigned char>(c)];
        if (value < 0)
            return std::nullopt;
        // At most 12 bits are pending, so older bits may fall off the top. For "TQ", 19 and 16
        // make 1232; shifting out the 4 spare bits leaves 77, the byte "M".
        accumulator = (accumulator << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        ++sextets;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((accumulator >> bits) & 0xFF));
        }
    }
    int remainder = sextets % 4;
    // A single leftover character holds only 6 bits, too few for a byte. Padding may be missing,
    // but if present it must complete the group: "TQ" and "TQ==" pass, "TQ=" does not.
    if (remainder == 1 || padding > 2 || (padding > 0 && (remainder + padding) % 4 != 0))
        return std::nullopt;
    return out;
}

namespace {

// windowBits as zlib takes it: -15 raw deflate, 16 + 15 a gzip member.
std::optional<Bytes> deflateWith(std::span<const std::uint8_t> data, int windowBits) {
    z_stream stream {};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // The bound normally holds the whole result; the doubling below covers the case where it does
    // not.
    Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())) + 32);
    std::size_t consumed = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        std::size_t slice = std::min(data.size() - consumed, kSlice);
        stream.next_in = const_cast<Bytef*>(data.data() + consumed);
        stream.avail_in = static_cast<uInt>(slice);
        if (stream.total_out == out.size())
            out.resize(out.size() * 2);
        // Set anew on each turn because resize may have moved the buffer.
        stream.next_out = out.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(std::min(out.size() - stream.total_out, kSlice));
        // Z_FINISH may come only with the last slice, as it ends the stream. Empty input is its
        // own last slice and still gives a valid stream.
        bool last = consumed + slice == data.size();
        status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
        consumed += slice - stream.avail_in;
    }
    std::size_t produced = stream.total_out;
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    out.resize(produced);
    return out;
}

// With members, a stream that ends before the input does is followed by another one
// (gzip files may be concatenated); otherwise the rest of the input is ignored.
std::optional<Bytes> inflateWith(std::span<const std::uint8_t> data, std::size_t maxOutput, int windowBits,
                                 bool members, bool* tooLarge) {
    if (tooLarge != nullptr)
        *tooLarge = false;
    z_stream stream {};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return std::nullopt;
    Bytes out;
    std::size_t consumed = 0;
    int status = Z_OK;
    std::array<std::uint8_t, 16384> chunk;
    while (status == Z_OK) {
        std::size_t slice = std::min(data.size() - consumed, kSlice);
        stream.next_in = const_cast<Bytef*>(data.data() + consumed);
        stream.avail_in = static_cast<uInt>(slice);
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        consumed += slice - stream.avail_in;
        std::size_t produced = chunk.size() - stream.avail_out;
        // Tested before the chunk is added, so out never exceeds maxOutput; exactly maxOutput
        // bytes pass. With a limit of 20000, one full chunk of 16384 fits and a second is refused.
        if (out.size() + produced > maxOutput) {
            if (tooLarge != nullptr)
                *tooLarge = true;
            // Any status but Z_STREAM_END makes the function return nullopt below.
            status = Z_MEM_ERROR;
            break;
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(produced));
        // The reset gives Z_OK, so the loop goes on with the next member while out and its limit
        // carry over.
        if (status == Z_STREAM_END && members && consumed < data.size()) {
            status = inflateReset(&stream);
            continue;
        }
        if (status == Z_BUF_ERROR && produced == 0 && consumed == data.size())
            break; // input ended before the stream did
        // No progress was possible in this turn, but that is not final: the next one brings a
        // fresh chunk and any remaining input.
        if (status == Z_BUF_ERROR)
            status = Z_OK;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<Bytes> deflateRaw(std::span<const std::uint8_t> data) { return deflateWith(data, -15); }

std::optional<Bytes> inflateRaw(std::span<const std::uint8_t> data, std::size_t maxOutput, bool* tooLarge) {
    return inflateWith(data, maxOutput, -15, false, tooLarge);
}

std::optional<Bytes> gzipCompress(std::span<const std::uint8_t> data) { return deflateWith(data, 16 + 15); }

std::optional<Bytes> gunzip(std::span<const std::uint8_t> data, std::size_t maxOutput) {
    // Without a flag, output beyond maxOutput looks the same to the caller as damaged input.
    return inflateWith(data, maxOutput, 16 + 15, true, nullptr);
}

std::optional<std::string> deflateToBase64(std::span<const std::uint8_t> data) {
    auto packed = deflateRaw(data);
    if (!packed)
        return std::nullopt;
    return base64Encode(std::span<const std::uint8_t>(*packed));
}

std::optional<std::string> deflateToBase64(std::string_view text) { return deflateToBase64(asBytes(text)); }

std::optional<Bytes> inflateBytesFromBase64(std::string_view base64, std::size_t maxOutput, bool* tooLarge) {
    // Reset here as well, since bad base64 returns before inflateRaw could do it.
    if (tooLarge != nullptr)
        *tooLarge = false;
    auto packed = base64Decode(base64);
    if (!packed)
        return std::nullopt;
    return inflateRaw(*packed, maxOutput, tooLarge);
}

std::optional<std::string> inflateFromBase64(std::string_view base64, std::size_t maxOutput, bool* tooLarge) {
    auto data = inflateBytesFromBase64(base64, maxOutput, tooLarge);
    if (!data)
        return std::nullopt;
    return asText(*data);
}

} // namespace orvik::kit
