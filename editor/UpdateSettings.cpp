/*
 * Holds the one set of update-check settings that the whole process shares. The first use builds
 * it from the shipped values and then from the environment; after that, callers get copies and
 * replace the set as a whole, both under one mutex. Changing a single field therefore means
 * reading a copy, editing it and setting it back, and another thread's change made in between is
 * overwritten.
 */
#include "editor/UpdateSettings.h"

#include "platform/os/Environment.h"

#include <fstream>
#include <mutex>

namespace orvik {

namespace {

// The update server's signing key. Only the public half is part of the program.
constexpr char kShippedPublicKey[] = R"(-----BEGIN PUBLIC KEY-----
MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAgiCtlLXMV3+TIjGAx4PZ
9HaSUPdE5MeX77gm+3r1s6eqYPq5COjpv8BM+OpI8lsWVeRAM0EWRLkE6mkQnEDQ
0lL/9Ac7WfRMBGFYEegN9AqVC5dYEnVaaw1bLZoyywRqk5IJfUmmDkeTw3SL7/AC
E39miKWtHQVFVjg0Am98kfJWVUClyl4+d5crdNARMj9wmYm0/uJOyA7NghrcGpse
gkqfC49hiqByiAyvATF2tKkvGIXyYAc/MfeYkMq81tMxNXYoryFYZ0/QZxM5EtSf
+20Qy4uaEcfCXuZcopegwyJaWvj9KAVJmcIsymrM03rjLm6N6cW2O1+pywz2hwUn
nQIDAQAB
-----END PUBLIC KEY-----
)";

// A key file larger than this is no PEM public key.
constexpr std::size_t kMaxKeyFileBytes = 16384;

std::mutex& settingsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string readKeyFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::string text;
    // The extra byte tells a file of exactly 16384 bytes, which is accepted, from a longer one,
    // which yields an empty string.
    text.resize(kMaxKeyFileBytes + 1);
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(in.gcount()));
    return text.size() > kMaxKeyFileBytes ? std::string() : text;
}

// Guarded by settingsMutex; made from the environment on first use.
UpdateSettings& current() {
    // Runs once, with the caller holding the mutex, so later changes to the environment have no
    // effect.
    static UpdateSettings settings = [] {
        UpdateSettings s = UpdateSettings::defaults();
        const std::string address = os::getEnvironment("ORVIK_UPDATE_SERVER_URL");
        // A prefix test that is case-sensitive: any other scheme leaves the shipped address in
        // place.
        if (address.rfind("https://", 0) == 0)
            s.serverAddress = address;
        const std::string roots = os::getEnvironment("ORVIK_UPDATE_TRUSTED_ROOTS");
        if (!roots.empty())
            s.trustedRootsFile = roots;
        const std::string keyFile = os::getEnvironment("ORVIK_UPDATE_PUBLIC_KEY");
        // An unreadable or oversized file leaves the key empty instead of falling back to the
        // shipped one, and verifyUpdateText then refuses every text.
        if (!keyFile.empty())
            s.publicKeyPem = readKeyFile(keyFile);
        return s;
    }();
    return settings;
}

} // namespace

UpdateSettings UpdateSettings::defaults() {
    UpdateSettings s;
    s.serverAddress = "https://updates.tolvar.example";
    s.versionPath = "/orvik/version.vst3";
    s.publicKeyPem = kShippedPublicKey;
    s.productPageAddress = "https://www.tolvar.example/orvik";
    return s;
}

std::string UpdateSettings::versionAddress() const {
    std::string base = serverAddress;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + versionPath;
}

UpdateSettings updateSettings() {
    std::lock_guard<std::mutex> lock(settingsMutex());
    // The copy is made before the lock is released.
    return current();
}

void setUpdateSettings(const UpdateSettings& settings) {
    std::lock_guard<std::mutex> lock(settingsMutex());
    current() = settings;
}

} // namespace orvik
