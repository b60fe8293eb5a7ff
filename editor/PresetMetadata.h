#pragma once

#include <string>
#include <vector>

namespace orvik {

// The describing fields of one preset as the preset-info dialog edits them: what
// BeginEditPresetInfoEvent brings and EndEditPresetInfoEvent hands back.
struct PresetMetadata {
    std::string author;
    std::string vendor;
    std::string notes;
    // The dialog answers with exactly five: three from the menus, two typed.
    std::vector<std::string> tags;
    // Base64 PNG text; empty for the default icon.
    std::string icon;
    std::string name;
    std::string bank;
};

} // namespace orvik
