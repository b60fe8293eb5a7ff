/*
 * Makes throwaway X.509 certificates with OpenSSL. The constructor creates a self-signed root, and
 * issue() signs a new server key's certificate with the root's key. Both follow one order:
 * newCertificate fills in an unsigned certificate, addExtension adds to it, X509_sign seals it and
 * pemOf turns it into text. Anything added after signing would not be covered by the signature.
 */
#include "support/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <stdexcept>

namespace orvik::test {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

KeyPtr newKey() {
    KeyPtr key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    if (!key)
        throw std::runtime_error("test key generation failed");
    return key;
}

// Turns OpenSSL's configuration syntax, such as "critical,CA:TRUE", into an extension. The context
// gives it the subject and issuer certificates; "hash" for the key identifier is computed from the
// subject's public key, so that must be set before.
void addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (extension == nullptr)
        throw std::runtime_error("test certificate extension failed");
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// Returns the certificate unsigned, for the caller to extend and sign. A null issuer makes it
// self-issued: its own subject name becomes the issuer name.
CertPtr newCertificate(EVP_PKEY* subjectKey, const std::string& commonName, X509* issuer, bool expired) {
    CertPtr cert(X509_new(), &X509_free);
    // The field counts from zero, so 2 means version 3, which extensions require.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // With the top bit clear the number needs no leading zero byte and stays within 16 bytes when
    // encoded.
    serial[0] &= 0x7F;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
    BN_free(number);
    // An expired certificate ran from three days ago to one day ago. Otherwise it starts an hour
    // back, which tolerates a clock slightly behind, and lasts seven more days.
    if (expired) {
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3L * 24 * 3600);
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), -1L * 24 * 3600);
    } else {
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    }
    X509_set_pubkey(cert.get(), subjectKey);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), issuer != nullptr ? X509_get_subject_name(issuer) : name);
    return cert;
}

std::string pemOf(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    // BIO_get_mem_data points into the BIO's own buffer, so the text is copied out before
    // BIO_free.
    std::string text(data, static_cast<std::size_t>(length));
    BIO_free(bio);
    return text;
}

std::string pemOf(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    // No cipher is given, so the key is written unencrypted and needs no password to load.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<std::size_t>(length));
    BIO_free(bio);
    return text;
}

// Tells the two kinds of alternative name apart by digits and dots alone; an IPv6 address is not
// recognised here.
bool isIpAddress(const std::string& name) {
    return !name.empty() && name.find_first_not_of("0123456789.") == std::string::npos;
}

} // namespace

struct TestCertificateAuthority::Keys {
    // A unique_ptr with a function pointer as deleter has no default constructor, so the deleter
    // is named here even while empty.
    KeyPtr key {nullptr, &EVP_PKEY_free};
    CertPtr cert {nullptr, &X509_free};
};

TestCertificateAuthority::TestCertificateAuthority(const std::string& commonName) : keys_(std::make_unique<Keys>()) {
    keys_->key = newKey();
    keys_->cert = newCertificate(keys_->key.get(), commonName, nullptr, false);
    X509* cert = keys_->cert.get();
    addExtension(cert, cert, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert, cert, NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(cert, cert, NID_subject_key_identifier, "hash");
    if (X509_sign(cert, keys_->key.get(), EVP_sha256()) == 0)
        throw std::runtime_error("test authority signing failed");
    certificatePem_ = pemOf(cert);
}

// Defined here, where Keys is complete; the header only declares it and unique_ptr could not
// delete it there.
TestCertificateAuthority::~TestCertificateAuthority() = default;

TestCertificate TestCertificateAuthority::issue(const std::vector<std::string>& names, bool expired) const {
    KeyPtr key = newKey();
    // The first name also serves as the common name. Without names it is "server", and the
    // certificate carries no alternative names.
    CertPtr cert = newCertificate(key.get(), names.empty() ? "server" : names.front(), keys_->cert.get(), expired);
    std::string alternatives;
    // Joins the names with commas and a kind in front, as in "DNS:localhost,DNS:example.test".
    for (const std::string& name : names)
        alternatives += (alternatives.empty() ? "" : ",") + std::string(isIpAddress(name) ? "IP:" : "DNS:") + name;
    addExtension(cert.get(), keys_->cert.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert.get(), keys_->cert.get(), NID_key_usage, "critical,digitalSignature");
    addExtension(cert.get(), keys_->cert.get(), NID_ext_key_usage, "serverAuth");
    if (!alternatives.empty())
        addExtension(cert.get(), keys_->cert.get(), NID_subject_alt_name, alternatives);
    if (X509_sign(cert.get(), keys_->key.get(), EVP_sha256()) == 0)
        throw std::runtime_error("test certificate signing failed");
    return TestCertificate {pemOf(cert.get()), pemOf(key.get())};
}

void TestCertificateAuthority::writeRootsFile(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << certificatePem_;
}

} // namespace orvik::test
