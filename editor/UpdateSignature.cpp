/*
 * Decides whether a downloaded version text is genuine and, if so, returns its release number. The
 * text is split at the first bar, the release checked for form, the signature decoded from hex,
 * the key parsed, and only then is the signature checked over the release bytes. Each stage
 * returns nothing on failure, so a caller can't tell the causes apart.
 */
#include "editor/UpdateSignature.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvik {

namespace {

constexpr int kMinKeyBits = 2048;
constexpr std::size_t kMaxReleaseParts = 4;
constexpr std::size_t kMaxPartDigits = 6;

// Counts a part at each dot and the last one at the end: "1.2.10" ends with parts 2 and digits 2,
// so it has three parts. A dot needs a digit before it and the text must end in a digit, which
// refuses "", ".1", "1..2" and "1.".
bool isReleaseNumber(std::string_view text) {
    std::size_t parts = 0;
    std::size_t digits = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (++digits > kMaxPartDigits)
                return false;
        } else if (c == '.' && digits > 0) {
            ++parts;
            digits = 0;
        } else {
            return false;
        }
    }
    return digits > 0 && parts + 1 <= kMaxReleaseParts;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Two digits make one byte, high half first: "1f" gives 1 * 16 + 15 = 31. Spaces, a second bar or
// a leftover line break are not hex digits and fail the whole text.
std::optional<std::vector<unsigned char>> decodeHex(std::string_view text) {
    if (text.empty() || text.size() % 2 != 0)
        return std::nullopt;
    std::vector<unsigned char> out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = hexValue(text[i]);
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return out;
}

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

KeyPtr readPublicKey(const std::string& pem) {
    KeyPtr none(nullptr, &EVP_PKEY_free);
    if (pem.empty())
        return none;
    // The BIO reads straight from pem's memory without copying it, so pem has to outlive it.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), int(pem.size())), &BIO_free);
    if (!bio)
        return none;
    KeyPtr key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA || EVP_PKEY_get_bits(key.get()) < kMinKeyBits)
        return none;
    return key;
}

} // namespace

std::optional<std::string> verifyUpdateText(std::string_view text, const std::string& publicKeyPem) {
    // The two-character ending is tested first; removing only the newline would leave a carriage
    // return that decodeHex refuses.
    if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n")
        text.remove_suffix(2);
    else if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    const std::size_t bar = text.find('|');
    if (bar == std::string_view::npos)
        return std::nullopt;
    const std::string_view release = text.substr(0, bar);
    if (!isReleaseNumber(release))
        return std::nullopt;
    const auto signature = decodeHex(text.substr(bar + 1));
    if (!signature)
        return std::nullopt;
    KeyPtr key = readPublicKey(publicKeyPem);
    if (!key)
        return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // SHA-1 with PKCS #1 v1.5 padding is what the update server signs its version files
    // with; it stays so that files already published keep verifying.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1)
        return std::nullopt;
    // A result of 1 alone means a match; a mismatch gives 0 and other errors may be negative, so a
    // plain truth test would accept some errors.
    if (EVP_DigestVerify(context.get(), signature->data(), signature->size(),
                         reinterpret_cast<const unsigned char*>(release.data()), release.size())
        != 1)
        return std::nullopt;
    // Copied because release is only a view into the caller's text.
    return std::string(release);
}

} // namespace orvik
