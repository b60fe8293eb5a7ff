#pragma once

#include <cstdint>
#include <string>

namespace orvik {

// Names one preset of the workspace. Travels as compact JSON inside presets and the
// host state (favourite and folder id stay out of the text).
struct PresetReference {
    int32_t id = -1;
    std::string name;
    int32_t type = 0; // 0 JSON preset file, 1 older preset file, 2 bank entry
    bool favourite = false;
    int32_t index = -1; // bank slot, or -1
    std::string relPath; // folder path relative to the library root
    std::string filename;
    bool factory = false;
    int32_t dirId = -1;

    // {"name":..,"type":..,"index":..,"rel_path":..,"filename":..,"factory":0|1,"id":..}
    std::string toJson() const;
};

} // namespace orvik
