#pragma once

#include "workspace/WorkspacePath.h"

#include <cstdint>
#include <string>

namespace orvik {

// The parameters of one preset-generation request. The settings file keeps the last
// request (all but the output folder, the version and the file name).
struct AIParams {
    WorkspacePath outputFolder;
    std::string net;
    std::string model;
    std::string corrector;
    int32_t presetCount = 16;
    int32_t seed0 = 0; // 0-255 each
    int32_t seed1 = 0;
    int32_t seed2 = 0;
    int32_t seed3 = 0;
    std::string mode;
    std::string timbre;
    double weight = 50.0; // 0-100
    std::string version = "1.0";
    std::string filename;
};

} // namespace orvik
