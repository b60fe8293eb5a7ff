#pragma once

#include "core/DataHolder.h"
#include "platform/kit/CkJsonObject.h"

#include <string>

namespace orvik {

// A generation parameters file ("Orvik AI Parameters", .json) for the file operations:
// offers the type to the selectors, parses what was read and gives the text to write.
// A file larger than kMaxFileBytes is refused unread: a parameters file is a few hundred
// bytes. GUI thread only.
class NNPresetDataHolder : public DataHolder {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u;

    NNPresetDataHolder();

    bool parse(const uint8_t* bytes, std::size_t length, int index, int count, const std::string& path) override;
    std::vector<uint8_t> serialize(const std::string& path) override;
    bool loadFile(const std::string& path, int index, int count) override;
    std::string openTitle() const override { return kTitle; }
    std::string saveTitle() const override { return kTitle; }
    std::string defaultSaveName() const override { return name(); }
    bool allowsMultipleFiles() const override { return false; }
    int capabilities() const override { return kCanOpen | kCanSave; }

    std::string name() const { return "Default"; }
    // Replaces the parameters by a JSON text; false when it is not a JSON object.
    bool loadText(const std::string& text);
    const kit::CkJsonObject& getJson() const { return json; }
    const std::string& getFileName() const { return fileName; }
    const std::string& getFolder() const { return folder; }

private:
    static constexpr const char* kTitle = "Orvik AI Parameters";

    kit::CkJsonObject json;
    std::string fileName; // the loaded or saved file's name without extension
    std::string folder;   // the loaded file's folder
    std::string text;     // the last text written
};

} // namespace orvik
