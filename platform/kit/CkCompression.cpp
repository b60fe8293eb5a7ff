/*
 * Turns bytes or text into base64 of a deflate stream and back. The string methods wrap the byte
 * methods, which check the settings first and move a result into out only on success.
 */
#include "platform/kit/CkCompression.h"

namespace orvik::kit {

// An exact comparison: "Deflate" or "BASE64" counts as unsupported and makes all four calls fail.
bool CkCompression::supported() const { return algorithm_ == "deflate" && encodingMode_ == "base64"; }

bool CkCompression::CompressStringENC(std::string_view text, std::string& out) const {
    return CompressBytesENC(asBytes(text), out);
}

bool CkCompression::CompressBytesENC(std::span<const std::uint8_t> data, std::string& out) const {
    auto encoded = supported() ? deflateToBase64(data) : std::nullopt;
    if (!encoded)
        return false;
    out = std::move(*encoded);
    return true;
}

bool CkCompression::DecompressStringENC(std::string_view encoded, std::string& out) const {
    Bytes bytes;
    if (!DecompressBytesENC(encoded, bytes))
        return false;
    out = asText(bytes);
    return true;
}

bool CkCompression::DecompressBytesENC(std::string_view encoded, Bytes& out) const {
    // maxOutput_ bounds the inflated size, not the length of the encoded text.
    auto data = supported() ? inflateBytesFromBase64(encoded, maxOutput_) : std::nullopt;
    if (!data)
        return false;
    out = std::move(*data);
    return true;
}

} // namespace orvik::kit
