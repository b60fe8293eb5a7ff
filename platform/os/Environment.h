#pragma once

#include <string>

namespace orvik::os {

// Process environment. The empty text stands for a variable that is not set.
std::string getEnvironment(const char* name);
bool hasEnvironment(const char* name);
bool setEnvironment(const char* name, const std::string& value);
bool unsetEnvironment(const char* name);

} // namespace orvik::os
