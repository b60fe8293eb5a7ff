/*
 * Keeps one set of service settings for the process behind a mutex. current() hands out a
 * reference and takes no lock itself, so both public functions lock before calling it; readers get
 * a copy, which a later replacement does not change. The first call of either function reads the
 * environment, and changing a variable after that has no effect.
 */
#include "ai/AIServiceSettings.h"

#include "core/Constants.h"
#include "platform/os/Environment.h"

#include <mutex>

namespace orvik {

namespace {

std::mutex& settingsMutex() {
    static std::mutex mutex;
    return mutex;
}

// Guarded by settingsMutex; made from the environment on first use.
AIServiceSettings& current() {
    static AIServiceSettings settings = [] {
        AIServiceSettings s = AIServiceSettings::defaults();
        const std::string address = os::getEnvironment("ORVIK_AI_SERVICE_URL");
        // Any other scheme is ignored and the default address stays. Callers append the ID
        // directly, hence the added slash.
        if (address.rfind("https://", 0) == 0)
            s.baseAddress = address.back() == '/' ? address : address + "/";
        const std::string roots = os::getEnvironment("ORVIK_AI_TRUSTED_ROOTS");
        if (!roots.empty())
            s.trustedRootsFile = roots;
        return s;
    }();
    return settings;
}

} // namespace

AIServiceSettings AIServiceSettings::defaults() {
    AIServiceSettings s;
    s.baseAddress = aiServiceTokenUrl;
    s.payloadKey = "BgE8U5TYnaGLck1hVfcvBZt6dxttmledp3t+b2QHmStA+vJkxznUhXA/DEcHcJsF";
    s.payloadIv = "7E26B12FF0E56D4BF3AB232056722B71";
    s.identitySalt = "DhB5o6V23TniVH1i";
    s.machineSalt = "GMK4cyPHIgrw5AZL";
    s.fallbackMachineGuid = "AB00164A-F449-4FE8-A7D9-AF5CF9C2A56D";
    s.bundleIdentifier = orvik::bundleIdentifier;
    return s;
}

AIServiceSettings aiServiceSettings() {
    std::lock_guard<std::mutex> lock(settingsMutex());
    return current();
}

void setAIServiceSettings(const AIServiceSettings& settings) {
    std::lock_guard<std::mutex> lock(settingsMutex());
    current() = settings;
}

} // namespace orvik
