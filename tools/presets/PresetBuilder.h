#pragma once

#include "tools/presets/FactoryPreset.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvik {
class Bank;
class Preset;
} // namespace orvik

namespace orvik::factory {

// A description that cannot become a preset: the message names the preset and the
// setting at fault.
class BuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kFactoryAuthor = "Orvik";
inline constexpr const char* kFactoryVendor = "Orvik";
inline constexpr const char* kFactoryBank = "Factory";
inline constexpr const char* kPresetExtension = ".opf2";

// Turns preset descriptions into presets through the parameter registry: keys are
// looked up in it, list items are read from its value-name lists and stored by its
// item encoding, and physical units are converted through the engine's own tables.
class PresetBuilder {
public:
    PresetBuilder();
    ~PresetBuilder();
    PresetBuilder(const PresetBuilder&) = delete;
    PresetBuilder& operator=(const PresetBuilder&) = delete;

    // The preset: the registry defaults with the described settings over them, the
    // description's name, tags and notes, and the factory author, vendor and bank.
    std::unique_ptr<Preset> build(const FactoryPreset& description) const;

    // The normalised value of one setting for parameter index, given the values set so
    // far (a filter's mode list follows the filter's type).
    float valueOf(int index, const std::string& text, const float* values) const;

    // The registry the presets are written against (keys, lists, defaults).
    Bank& bank() const { return *bank_; }

private:
    std::unique_ptr<Bank> bank_;
};

// Library-wide rules: names fit the preset name field and are unique in their folder,
// at most five tags, folders and names usable as file names.
void checkLibrary(const std::vector<FactoryPreset>& library);

// The file of a preset below a library root: root/folder/name.opf2.
std::string presetFilePath(const std::string& root, const FactoryPreset& preset);

} // namespace orvik::factory
