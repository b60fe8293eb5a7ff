#pragma once

#include <cstddef>
#include <string>

namespace orvik {

// Where the update check asks and how it trusts the answer, and the maker's product page.
// One set per process; the defaults are the shipped values.
struct UpdateSettings {
    // An https address; the version file's path is appended to it.
    std::string serverAddress;
    // "/orvik/version.vst3" for the VST 3 module; the VST 2 plug-in asks "/orvik/version".
    std::string versionPath;
    // A PEM file of trusted root certificates; empty for the system's store. Host and
    // certificate are verified either way.
    std::string trustedRootsFile;
    // The RSA public key (PEM, "BEGIN PUBLIC KEY") the version file's signature must
    // verify against. The private key never leaves the maker's server.
    std::string publicKeyPem;
    // Shown in the newer-release message and opened by the Open Web Page button.
    std::string productPageAddress;
    // A check that has no answer after this long reports an error.
    int timeoutSeconds = 30;
    // A version file is one short line; anything larger is refused unread.
    std::size_t maxReplyBytes = 4096;

    static UpdateSettings defaults();
    // serverAddress without a closing "/", followed by versionPath.
    std::string versionAddress() const;
};

// The process's settings: the shipped values, with the server address, the trusted roots
// and the public key (a PEM file) taken from ORVIK_UPDATE_SERVER_URL,
// ORVIK_UPDATE_TRUSTED_ROOTS and ORVIK_UPDATE_PUBLIC_KEY when those are set. Any thread.
UpdateSettings updateSettings();
// Replaces them for the whole process (the VST 2 plug-in sets its path; tests their server).
void setUpdateSettings(const UpdateSettings& settings);

} // namespace orvik
