#include "platform/kit/CkCrypt2.h"

#include "platform/kit/Codec.h"

#include <algorithm>
#include <cctype>
#include <openssl/evp.h>
#include <uuid/uuid.h>

namespace orvik::kit {

namespace {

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

std::string canonical(std::string_view name) {
    std::string out;
    for (char c : name)
        if (c != '-' && c != '_')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::string sha256Hex(std::string_view data, bool upperCase) { return toHex(digest(EVP_sha256(), data), upperCase); }

std::string sha512Hex(std::string_view data, bool upperCase) { return toHex(digest(EVP_sha512(), data), upperCase); }

std::string generateUuid() {
    uuid_t id;
    uuid_generate_random(id);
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
