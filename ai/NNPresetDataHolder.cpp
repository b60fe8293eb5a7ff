/*
 * Carries a small JSON document between memory and disk for the file operations. loadText or parse
 * fills the json member, getJson hands it out and serialize emits it. Both ways of filling clear
 * the document first, so after a failed load the previous parameters are gone.
 */
#include "ai/NNPresetDataHolder.h"

#include <filesystem>
#include <system_error>

namespace orvik {

NNPresetDataHolder::NNPresetDataHolder() {
    fileType.description = kTitle;
    fileType.extension = "json";
    fileType.uniformTypeIdentifier = "json";
}

bool NNPresetDataHolder::loadText(const std::string& jsonText) {
    json.Clear();
    return json.Load(jsonText);
}

bool NNPresetDataHolder::loadFile(const std::string& path, int index, int count) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A missing file is refused here too: file_size reports it through error instead of throwing.
    if (error || size > kMaxFileBytes)
        return false;
    return DataHolder::loadFile(path, index, count);
}

bool NNPresetDataHolder::parse(const uint8_t* bytes, std::size_t length, int, int, const std::string& path) {
    json.Clear();
    if (path.empty() || length > kMaxFileBytes || !json.Load(std::string_view(reinterpret_cast<const char*>(bytes), length)))
        return false;
    const std::filesystem::path file(path);
    // "/a/b/x.json" gives the name "x" and the folder "/a/b".
    fileName = file.stem().string();
    folder = file.parent_path().string();
    return true;
}

std::vector<uint8_t> NNPresetDataHolder::serialize(const std::string& path) {
    text = json.Emit();
    fileName = std::filesystem::path(path).stem().string();
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace orvik
