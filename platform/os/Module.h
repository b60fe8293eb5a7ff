#pragma once

#include <string>

namespace orvik::os {

// Full path of the shared library (or program) that holds this code, found with dladdr;
// the empty text when it cannot be determined.
std::string moduleFilePath();

// The folder of moduleFilePath(), without a closing separator; the factory presets sit
// beside the plug-in file.
std::string moduleFolder();

} // namespace orvik::os
