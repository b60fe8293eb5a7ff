#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvik {

// Checks a version file: one line "release|signature", where release is a dotted number
// (up to four parts of digits) and signature the hexadecimal RSA signature (PKCS #1 v1.5,
// SHA-1) of the release part's bytes. One closing line break is allowed, nothing else.
// The release number when the signature verifies against publicKeyPem (an RSA public key
// of 2048 bits or more); nothing for any fault of the text, the key or the signature.
std::optional<std::string> verifyUpdateText(std::string_view text, const std::string& publicKeyPem);

} // namespace orvik
