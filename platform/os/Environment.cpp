/*
 * Thin layer over the C environment calls that answers a null name with the empty text or false.
 */
#include "platform/os/Environment.h"

#include <cstdlib>

namespace orvik::os {

std::string getEnvironment(const char* name) {
    if (name == nullptr)
        return {};
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

bool hasEnvironment(const char* name) { return name != nullptr && std::getenv(name) != nullptr; }

// The 1 replaces an existing value. An empty value still counts as set for hasEnvironment.
bool setEnvironment(const char* name, const std::string& value) {
    return name != nullptr && setenv(name, value.c_str(), 1) == 0;
}

bool unsetEnvironment(const char* name) { return name != nullptr && unsetenv(name) == 0; }

} // namespace orvik::os
