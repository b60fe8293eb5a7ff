#pragma once

#include <string>

namespace orvik::os {

// Generic credentials: a secret and a user name stored under a target name, kept for the
// user in an owner-only file (0600, in a 0700 folder) under the ProgramData folder. The
// secret is never logged or shown. Results are error codes in the platform's numbering:
// 0 success, kCredentialNotFound when there is no entry, another code for any other failure.
inline constexpr int kCredentialNotFound = 1168;
inline constexpr int kCredentialNoStore = 1312; // no folder to keep credentials in

struct GenericCredential {
    std::string userName;
    std::string secret;
};

int writeGenericCredential(const std::string& target, const std::string& userName, const std::string& secret);
int readGenericCredential(const std::string& target, GenericCredential& out);
int deleteGenericCredential(const std::string& target);

// Where the store lives; empty when no ProgramData folder is known.
std::string credentialStorePath();

// A short English text for an error code of the functions above or of errno.
std::string systemErrorText(int code);

} // namespace orvik::os
