#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvik::kit {

using Bytes = std::vector<std::uint8_t>;

// Upper bound for inflated data unless a caller passes its own: far above any state,
// preset or settings document, low enough that a hostile stream cannot exhaust memory.
inline constexpr std::size_t kDefaultInflateLimit = 64u * 1024u * 1024u;

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string base64Encode(std::span<const std::uint8_t> data);
std::string base64Encode(std::string_view data);
// Accepts missing padding and skips white space (line breaks of other writers); any other
// character outside the alphabet, or misplaced padding, fails.
std::optional<Bytes> base64Decode(std::string_view text);

// Raw deflate (RFC 1951): no zlib or gzip wrapper.
std::optional<Bytes> deflateRaw(std::span<const std::uint8_t> data);
// Fails on a damaged or truncated stream and when the output would exceed maxOutput bytes;
// tooLarge (when given) tells the second case from the first.
std::optional<Bytes> inflateRaw(std::span<const std::uint8_t> data,
                                std::size_t maxOutput = kDefaultInflateLimit, bool* tooLarge = nullptr);

// gzip (RFC 1952). gunzip reads every member of concatenated data and fails like
// inflateRaw; it also fails on trailing data that is not a member.
std::optional<Bytes> gzipCompress(std::span<const std::uint8_t> data);
std::optional<Bytes> gunzip(std::span<const std::uint8_t> data, std::size_t maxOutput = kDefaultInflateLimit);

// The host state and settings form: text deflated, then Base64; and the way back.
std::optional<std::string> deflateToBase64(std::span<const std::uint8_t> data);
std::optional<std::string> deflateToBase64(std::string_view text);
std::optional<Bytes> inflateBytesFromBase64(std::string_view base64, std::size_t maxOutput = kDefaultInflateLimit,
                                            bool* tooLarge = nullptr);
std::optional<std::string> inflateFromBase64(std::string_view base64,
                                             std::size_t maxOutput = kDefaultInflateLimit, bool* tooLarge = nullptr);

inline std::span<const std::uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string asText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

} // namespace orvik::kit
