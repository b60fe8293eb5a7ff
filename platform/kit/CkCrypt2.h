#pragma once

#include "platform/kit/Codec.h"

#include <string>
#include <string_view>

namespace orvik::kit {

// Digests in the kit's encodings: "hex" writes upper-case digits, "hex_lower" lower-case.
std::string sha256Hex(std::string_view data, bool upperCase = true);
std::string sha512Hex(std::string_view data, bool upperCase = true);

// A random (version 4) UUID in its 36-character lower-case text form.
std::string generateUuid();

// AES-CBC with PKCS#7 padding over OpenSSL; key of 16, 24 or 32 bytes, IV of 16 bytes.
// nullopt when the sizes are wrong or (decrypting) the padding does not check out.
std::optional<Bytes> aesCbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                   std::span<const std::uint8_t> plain);
std::optional<Bytes> aesCbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                   std::span<const std::uint8_t> cipher);

// The kit's crypt object, as far as the system uses it: hashing with a chosen algorithm
// ("sha256", "sha512"; case and a dash are ignored) and encoding ("hex", "hex_lower",
// "base64"), symmetric encryption ("aes", mode "cbc", PKCS#7 padding) of UTF-8 text into
// the encoding, and UUID generation.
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

    void put_CryptAlgorithm(std::string_view name) { cryptAlgorithm_ = name; }
    void put_CipherMode(std::string_view mode) { cipherMode_ = mode; }
    // In bits: 128, 192 or 256.
    void put_KeyLength(int bits) { keyLength_ = bits; }
    // The key's bytes from text in an encoding ("ascii", "hex", "base64"). A key text
    // longer than the key length gives its leading bytes; a shorter one is padded with
    // zero bytes. False (key unchanged) when the text does not decode.
    bool SetEncodedKey(std::string_view text, std::string_view encoding);
    // The 16-byte IV from text in an encoding ("hex", "base64", "ascii").
    bool SetEncodedIV(std::string_view text, std::string_view encoding);
    // Encrypts the text's UTF-8 bytes and returns the cipher text in the encoding;
    // empty with LastMethodSuccess false when the settings are incomplete.
    std::string EncryptStringENC(std::string_view text);
    // Decodes and decrypts; empty with LastMethodSuccess false when the text does not
    // decode, the padding is wrong (as with the wrong key, most of the time) or the
    // settings are incomplete.
    std::string DecryptStringENC(std::string_view encoded);
    bool get_LastMethodSuccess() const { return lastSuccess_; }

private:
    std::optional<Bytes> cipherKey() const;

    std::string hashAlgorithm_ = "sha256";
    std::string encodingMode_ = "hex";
    std::string cryptAlgorithm_ = "aes";
    std::string cipherMode_ = "cbc";
    int keyLength_ = 256;
    Bytes key_;
    Bytes iv_;
    bool lastSuccess_ = true;
};

} // namespace orvik::kit
