/*
 * Turns preset and bank files into `Preset` objects; older formats are decoded in a scratch `Bank`
 * built per call, so the caller's bank is only a source of defaults.
 */
#include "workspace/PresetFileReader.h"

#include "presets/Bank.h"
#include "presets/JsonPresetFile.h"
#include "presets/Preset.h"

#include <vector>

namespace orvik {

namespace {

// With a null bank the scratch bank keeps the values its constructor gave it.
std::unique_ptr<Bank> temporaryBank(Bank* bank) {
    auto temporary = std::make_unique<Bank>();
    if (bank != nullptr)
        temporary->copyDefaultsFrom(*bank);
    return temporary;
}

} // namespace

// Built on the first call and shared by every caller; it has no fields, so calls share no state
// through it.
PresetFileReader& PresetFileReader::standard() {
    static StandardPresetFileReader reader;
    return reader;
}

std::unique_ptr<Preset> StandardPresetFileReader::readJsonPreset(const std::string& absolutePath, Bank* /*bank*/) {
    return std::unique_ptr<Preset>(loadJsonPresetMetadata(absolutePath));
}

std::unique_ptr<Preset> StandardPresetFileReader::readLegacyPreset(const unsigned char* data, int length, Bank* bank) {
    auto temporary = temporaryBank(bank);
    if (!temporary->readPresetBlob(data, length))
        return nullptr;
    // Copied out because the scratch bank is destroyed on return.
    return std::make_unique<Preset>(*temporary->currentPreset());
}

bool StandardPresetFileReader::readBank(const std::string& absolutePath, Bank* bank,
                                        const std::function<void(int index, Preset& entry)>& visit) {
    auto temporary = temporaryBank(bank);
    if (!temporary->loadBankFile(absolutePath.c_str(), false))
        return false;
    // Each entry lives in the scratch bank, so a visitor must copy whatever it keeps past this
    // call.
    for (int i = 0; i < Bank::kPresetCount; ++i)
        visit(i, *temporary->preset(i));
    return true;
}

} // namespace orvik
