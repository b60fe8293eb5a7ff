#pragma once

#include "platform/kit/Codec.h"

#include <string>
#include <string_view>

namespace orvik::kit {

// The kit's compression object as the system uses it: algorithm "deflate" (raw, no
// wrapper) and encoding "base64". Text is taken and returned as UTF-8.
class CkCompression {
public:
    void put_Algorithm(std::string_view name) { algorithm_ = name; }
    const std::string& get_Algorithm() const { return algorithm_; }
    void put_EncodingMode(std::string_view mode) { encodingMode_ = mode; }
    const std::string& get_EncodingMode() const { return encodingMode_; }
    void put_Charset(std::string_view) {}
    // Most bytes a decompression may produce; beyond it the call fails.
    void put_MaxOutputSize(std::size_t bytes) { maxOutput_ = bytes; }

    // False (out untouched) when compression fails or the settings are not supported.
    bool CompressStringENC(std::string_view text, std::string& out) const;
    bool CompressBytesENC(std::span<const std::uint8_t> data, std::string& out) const;
    // False (out untouched) for text that does not decode or a stream that does not inflate.
    bool DecompressStringENC(std::string_view encoded, std::string& out) const;
    bool DecompressBytesENC(std::string_view encoded, Bytes& out) const;

private:
    bool supported() const;

    std::string algorithm_ = "deflate";
    std::string encodingMode_ = "base64";
    std::size_t maxOutput_ = kDefaultInflateLimit;
};

} // namespace orvik::kit
