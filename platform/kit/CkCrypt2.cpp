/*
 * Hashes text, encrypts and decrypts with AES-CBC through OpenSSL, and converts the results to and
 * from text encodings. The object only stores settings; names are normalised by canonical and
 * checked when an operation runs, so setters may come in any order before it. Encryption goes from
 * cipherKey through aesCbcEncrypt to encodeAs, and decryption runs decodeAs before aesCbcDecrypt.
 * Both report through lastSuccess_, while hashing leaves that flag alone.
 */
#include "platform/kit/CkCrypt2.h"

#include "platform/kit/Codec.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <openssl/evp.h>
#include <uuid/uuid.h>

namespace orvik::kit {

namespace {

// Empty on failure; a successful digest never is, since length comes from the algorithm.
Bytes digest(const EVP_MD* type, std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out, &length, type, nullptr) != 1)
        return {};
    return Bytes(out, out + length);
}

std::string toHex(const Bytes& bytes, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// Accepts both letter cases and rejects odd lengths and separators. Empty text succeeds with no
// bytes, which differs from nullopt.
std::optional<Bytes> fromHex(std::string_view text) {
    if (text.size() % 2 != 0)
        return std::nullopt;
    auto value = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    Bytes out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = value(text[i]), lo = value(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // "4f" gives 4 * 16 + 15 = 79.
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return out;
}

// Reduces a name to lower case without dashes and underscores, so "SHA-256" becomes "sha256" and
// "hex_lower" becomes "hexlower". Names compared with the result must be written in that form.
std::string canonical(std::string_view name) {
    std::string out;
    for (char c : name)
        if (c != '-' && c != '_')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Bytes from text in one of the kit's encodings.
std::optional<Bytes> decodeAs(std::string_view text, const std::string& encoding) {
    if (encoding == "hex" || encoding == "hexlower")
        return fromHex(text);
    if (encoding == "base64")
        return base64Decode(text);
    if (encoding == "ascii" || encoding == "utf8")
        return Bytes(text.begin(), text.end());
    return std::nullopt;
}

// Has no "ascii" or "utf8" case, unlike decodeAs, because cipher bytes need not form text;
// encrypting with those encodings therefore fails.
std::optional<std::string> encodeAs(const Bytes& bytes, const std::string& encoding) {
    if (encoding == "hex")
        return toHex(bytes, true);
    if (encoding == "hexlower")
        return toHex(bytes, false);
    if (encoding == "base64")
        return base64Encode(std::span<const std::uint8_t>(bytes));
    return std::nullopt;
}

const EVP_CIPHER* aesCbc(std::size_t keyBytes) {
    switch (keyBytes) {
    case 16:
        return EVP_aes_128_cbc();
    case 24:
        return EVP_aes_192_cbc();
    case 32:
        return EVP_aes_256_cbc();
    default:
        return nullptr;
    }
}

std::optional<Bytes> aesCbc(bool encrypt, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                            std::span<const std::uint8_t> input) {
    const EVP_CIPHER* type = aesCbc(key.size());
    // OpenSSL gets bare pointers and reads as many bytes as the cipher calls for, so key and IV
    // sizes must be settled here. The input limit of 2^30 bytes keeps the cast to int below from
    // overflowing.
    if (type == nullptr || iv.size() != 16 || input.size() > (std::size_t {1} << 30))
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                           &EVP_CIPHER_CTX_free);
    if (!context || EVP_CipherInit_ex(context.get(), type, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds 1 to 16 bytes, so the output can outgrow the input: 16 plain bytes become 32.
    // The extra 32 bytes leave room for that.
    Bytes out(input.size() + 32);
    int written = 0, final = 0;
    // The final call writes after what the update produced. When decrypting, it is also the step
    // that fails on bad padding or on input that is not a whole number of 16-byte blocks.
    if (EVP_CipherUpdate(context.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1
        || EVP_CipherFinal_ex(context.get(), out.data() + written, &final) != 1)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(written + final));
    return out;
}

} // namespace

std::optional<Bytes> aesCbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                   std::span<const std::uint8_t> plain) {
    return aesCbc(true, key, iv, plain);
}

std::optional<Bytes> aesCbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                   std::span<const std::uint8_t> cipher) {
    return aesCbc(false, key, iv, cipher);
}

std::string sha256Hex(std::string_view data, bool upperCase) { return toHex(digest(EVP_sha256(), data), upperCase); }

std::string sha512Hex(std::string_view data, bool upperCase) { return toHex(digest(EVP_sha512(), data), upperCase); }

std::string generateUuid() {
    uuid_t id;
    uuid_generate_random(id);
    // 36 characters and the terminating NUL.
    char text[37];
    uuid_unparse_lower(id, text);
    return text;
}

std::string CkCrypt2::HashStringENC(std::string_view text) const {
    std::string algorithm = canonical(hashAlgorithm_);
    const EVP_MD* type = algorithm == "sha256" ? EVP_sha256() : algorithm == "sha512" ? EVP_sha512() : nullptr;
    if (type == nullptr)
        return {};
    Bytes hash = digest(type, text);
    std::string mode = canonical(encodingMode_);
    if (mode == "hex")
        return toHex(hash, true);
    if (mode == "hexlower")
        return toHex(hash, false);
    if (mode == "base64")
        return base64Encode(std::span<const std::uint8_t>(hash));
    return {};
}

} // namespace orvik::kit

namespace orvik::kit {

bool CkCrypt2::SetEncodedKey(std::string_view text, std::string_view encoding) {
    auto bytes = decodeAs(text, canonical(encoding));
    if (!bytes)
        return false;
    key_ = std::move(*bytes);
    return true;
}

bool CkCrypt2::SetEncodedIV(std::string_view text, std::string_view encoding) {
    auto bytes = decodeAs(text, canonical(encoding));
    // CBC needs exactly one 16-byte block here, so nothing is padded or cut as it is for the key.
    // On failure the earlier IV stays in place.
    if (!bytes || bytes->size() != 16)
        return false;
    iv_ = std::move(*bytes);
    return true;
}

std::optional<Bytes> CkCrypt2::cipherKey() const {
    if (canonical(cryptAlgorithm_) != "aes" || canonical(cipherMode_) != "cbc")
        return std::nullopt;
    if (keyLength_ != 128 && keyLength_ != 192 && keyLength_ != 256)
        return std::nullopt;
    // Works on a copy, so key_ keeps its full length and a later put_KeyLength starts again from
    // all of its bytes. With 256 bits, a 40-byte key is used without its last 8 bytes.
    Bytes key = key_;
    key.resize(static_cast<std::size_t>(keyLength_ / 8), 0);
    return key;
}

std::string CkCrypt2::EncryptStringENC(std::string_view text) {
    // Cleared first so that each early return reports failure; it is set only once the encoded
    // text exists.
    lastSuccess_ = false;
    const auto key = cipherKey();
    if (!key || iv_.size() != 16)
        return {};
    const auto cipher = aesCbcEncrypt(*key, iv_, asBytes(text));
    if (!cipher)
        return {};
    auto encoded = encodeAs(*cipher, canonical(encodingMode_));
    if (!encoded)
        return {};
    lastSuccess_ = true;
    return std::move(*encoded);
}

std::string CkCrypt2::DecryptStringENC(std::string_view encoded) {
    lastSuccess_ = false;
    const auto key = cipherKey();
    const auto cipher = decodeAs(encoded, canonical(encodingMode_));
    if (!key || iv_.size() != 16 || !cipher)
        return {};
    const auto plain = aesCbcDecrypt(*key, iv_, *cipher);
    if (!plain)
        return {};
    // The flag is what separates an empty plain text, which is a valid result, from a failure,
    // which also returns empty text.
    lastSuccess_ = true;
    return asText(*plain);
}

} // namespace orvik::kit
