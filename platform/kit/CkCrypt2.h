#pragma once

#include <string>
#include <string_view>

namespace orvik::kit {

// Digests in the kit's encodings: "hex" writes upper-case digits, "hex_lower" lower-case.
std::string sha256Hex(std::string_view data, bool upperCase = true);
std::string sha512Hex(std::string_view data, bool upperCase = true);

// A random (version 4) UUID in its 36-character lower-case text form.
std::string generateUuid();

// The kit's crypt object, as far as the system uses it: hashing with a chosen algorithm
// ("sha256", "sha512"; case and a dash are ignored) and encoding ("hex", "hex_lower",
// "base64"), and UUID generation.
class CkCrypt2 {
public:
    void put_HashAlgorithm(std::string_view name) { hashAlgorithm_ = name; }
    const std::string& get_HashAlgorithm() const { return hashAlgorithm_; }
    void put_EncodingMode(std::string_view mode) { encodingMode_ = mode; }
    const std::string& get_EncodingMode() const { return encodingMode_; }
    void put_Utf8(bool) {}
    void put_Charset(std::string_view) {}

    // Empty text when the algorithm or the encoding is unknown.
    std::string HashStringENC(std::string_view text) const;
    std::string GenerateUuid() const { return generateUuid(); }

private:
    std::string hashAlgorithm_ = "sha256";
    std::string encodingMode_ = "hex";
};

} // namespace orvik::kit
