#include "workspace/PresetFileReader.h"

#include "platform/kit/CkFileAccess.h"
#include "platform/kit/FileSystem.h"
#include "presets/Bank.h"
#include "presets/JsonPresetFile.h"
#include "presets/Preset.h"
#include "presets/SafeFileName.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace orvik {

namespace {

// The most tags a preset keeps from its file.
constexpr std::size_t kMaxTags = 5;

std::unique_ptr<Bank> temporaryBank(Bank* bank) {
    auto temporary = std::make_unique<Bank>();
    if (bank != nullptr)
        temporary->copyDefaultsFrom(*bank);
    return temporary;
}

} // namespace

PresetFileReader& PresetFileReader::standard() {
    static StandardPresetFileReader reader;
    return reader;
}

std::unique_ptr<Preset> StandardPresetFileReader::readJsonPreset(const std::string& absolutePath, Bank* /*bank*/) {
    const auto text = kit::readTextFile(absolutePath, kMaxJsonPresetFileSize);
    if (!text)
        return nullptr;
    // Only the describing members are kept: the hundreds of parameter values are
    // dropped while parsing, which keeps a scan of a large library quick.
    using Json = nlohmann::ordered_json;
    const Json::parser_callback_t keepDescription = [](int depth, Json::parse_event_t event, Json& parsed) {
        if (depth == 1 && event == Json::parse_event_t::key && parsed == "parameters")
            return false;
        return true;
    };
    const auto doc = Json::parse(*text, keepDescription, false);
    if (doc.is_discarded() || !doc.is_object())
        return nullptr;
    auto preset = std::make_unique<Preset>();
    // Named as the preset loader names it, so the index and a loaded preset agree.
    preset->setName(utf8Prefix(kit::CkFileAccess().GetFileNameWithoutExtension(absolutePath), Preset::kNameLength));
    for (const auto& [key, value] : doc.items()) {
        if (key == "favorite") {
            preset->setFavorite(value.is_string() && value.get_ref<const std::string&>() == "yes" ? 1 : 0);
        } else if (key == "author" && value.is_string()) {
            preset->setAuthor(value.get<std::string>());
        } else if (key == "vendor" && value.is_string()) {
            preset->setVendor(value.get<std::string>());
        } else if (key == "bank" && value.is_string()) {
            preset->setBank(value.get<std::string>());
        } else if (key == "notes" && value.is_string()) {
            preset->setNotes(value.get<std::string>());
        } else if (key == "tags" && value.is_array()) {
            std::vector<std::string> tags;
            for (const auto& tag : value) {
                if (tags.size() == kMaxTags)
                    break;
                if (tag.is_string())
                    tags.push_back(tag.get<std::string>());
            }
            preset->setTags(tags);
        }
    }
    return preset;
}

std::unique_ptr<Preset> StandardPresetFileReader::readLegacyPreset(const unsigned char* data, int length, Bank* bank) {
    auto temporary = temporaryBank(bank);
    if (!temporary->readPresetBlob(data, length))
        return nullptr;
    return std::make_unique<Preset>(*temporary->currentPreset());
}

bool StandardPresetFileReader::readBank(const std::string& absolutePath, Bank* bank,
                                        const std::function<void(int index, Preset& entry)>& visit) {
    auto temporary = temporaryBank(bank);
    if (!temporary->loadBankFile(absolutePath.c_str(), false))
        return false;
    for (int i = 0; i < Bank::kPresetCount; ++i)
        visit(i, *temporary->preset(i));
    return true;
}

} // namespace orvik
