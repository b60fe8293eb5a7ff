/*
 * Makes a key pair with OpenSSL at run time and signs text with it, so update checks can be tested
 * against a public key whose private half is at hand.
 */
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <string>
#include <vector>

namespace orvik::test {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// A key pair made for this run only; the private half never leaves the process.
struct ThrowawayKey {
    // The bit count matters for RSA only; a type other than "RSA" gives a P-256 key and ignores
    // it.
    explicit ThrowawayKey(unsigned bits = 2048, const char* type = "RSA")
        : key(std::string(type) == "RSA" ? EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", std::size_t(bits))
                                         : EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"),
              &EVP_PKEY_free) {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        PEM_write_bio_PUBKEY(bio.get(), key.get());
        char* data = nullptr;
        // data points into the BIO's own buffer, so the text is copied before the BIO is freed.
        const long size = BIO_get_mem_data(bio.get(), &data);
        publicPem.assign(data, std::size_t(size));
    }

    // The hexadecimal SHA-1 signature of text.
    std::string sign(const std::string& text) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        std::size_t length = 0;
        EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get());
        // The first call, without a buffer, reports the room needed; the second writes the
        // signature and sets length to its real size.
        EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size());
        std::vector<unsigned char> signature(length);
        EVP_DigestSign(context.get(), signature.data(), &length, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size());
        static const char digits[] = "0123456789ABCDEF";
        std::string hex;
        for (std::size_t i = 0; i < length; ++i)
            hex += std::string {digits[signature[i] >> 4], digits[signature[i] & 15]};
        return hex;
    }

    KeyPtr key;
    std::string publicPem;
};

// Made on first use and then shared, so signatures and publicPem taken anywhere in the process
// belong together.
inline const ThrowawayKey& signingKey() {
    static const ThrowawayKey key;
    return key;
}

inline std::string signedText(const std::string& release) { return release + "|" + signingKey().sign(release); }

} // namespace orvik::test
