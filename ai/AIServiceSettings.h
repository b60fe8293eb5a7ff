#pragma once

#include <string>

namespace orvik {

// Where the preset-generation service is and the values every instance must share to
// read what another instance stored. One set per process; the defaults are the values
// shipped with the plug-in.
//
// The payload key and IV, the salts and the fallback machine GUID are fixed texts in
// every copy of the plug-in: the cipher built on them hides stored folder paths and the
// settings cache from casual reading, it does not protect them from anyone who has the
// plug-in file. Nothing secret may rely on it.
struct AIServiceSettings {
    // The address every request path is appended to: https, ending in "/api/v1/token/".
    std::string baseAddress;
    // A PEM file of trusted root certificates; empty for the system's store. Host and
    // certificate are verified either way.
    std::string trustedRootsFile;
    int connectTimeoutSeconds = 10;
    int readTimeoutSeconds = 10;
    // Upper bound of a whole exchange: an answer that trickles in byte by byte, each in
    // time for the read time-out, still ends here.
    int totalTimeoutSeconds = 30;

    // 64 characters of the Base64 alphabet: the key of the job payloads in the workspace.
    std::string payloadKey;
    // 32 hexadecimal digits: the IV of the job payloads and of the settings cache.
    std::string payloadIv;
    // 16 characters each: appended before hashing identity texts and the machine id.
    std::string identitySalt;
    std::string machineSalt;
    // 36 characters: stands for the machine id where none can be read.
    std::string fallbackMachineGuid;
    // Package part of the credential-store entry that keeps the user's service ID.
    std::string bundleIdentifier;

    // The shipped values.
    static AIServiceSettings defaults();
};

// The process's settings: the shipped values, with the service address and the trusted
// roots taken from ORVIK_AI_SERVICE_URL (an https address) and ORVIK_AI_TRUSTED_ROOTS
// when those are set. Any thread.
AIServiceSettings aiServiceSettings();
// Replaces them for the whole process (tests point the client at their own server).
void setAIServiceSettings(const AIServiceSettings& settings);

} // namespace orvik
