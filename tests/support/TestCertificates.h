#pragma once

#include <memory>
#include <string>
#include <vector>

namespace orvik::test {

// A certificate and its private key, PEM.
struct TestCertificate {
    std::string certificatePem;
    std::string privateKeyPem;
};

// A certificate authority made at run time (P-256 keys, SHA-256 signatures), so no key
// is ever stored with the sources. It issues server certificates for the tests' own
// HTTPS servers; clients trust it through a roots file.
class TestCertificateAuthority {
public:
    explicit TestCertificateAuthority(const std::string& commonName = "Orvik Test Root");
    ~TestCertificateAuthority();
    TestCertificateAuthority(const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

    // A server certificate for the names (DNS names, and IP addresses in dotted form);
    // an expired one when asked.
    TestCertificate issue(const std::vector<std::string>& names, bool expired = false) const;
    const std::string& certificatePem() const { return certificatePem_; }
    // Writes the authority's certificate as a roots file.
    void writeRootsFile(const std::string& path) const;

private:
    struct Keys;
    std::unique_ptr<Keys> keys_;
    std::string certificatePem_;
};

} // namespace orvik::test
