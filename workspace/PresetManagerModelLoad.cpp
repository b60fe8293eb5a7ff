// Turning a workspace database id into a preset: the database row, then the JSON
// preset file, the older preset file or the bank entry it names, or the init preset.

#include "workspace/PresetManagerModel.h"

#include "core/Config.h"
#include "core/PathUtils.h"
#include "platform/kit/FileSystem.h"
#include "presets/Bank.h"
#include "presets/JsonPresetFile.h"
#include "presets/Preset.h"
#include "presets/PresetReference.h"
#include "workspace/MetadataStorage.h"

namespace orvik {

namespace {

// The type column of a preset row holds one of these values; loadPreset picks the reader by it and
// sets it as the loaded preset's kind.
constexpr int32_t kJsonPresetType = 0;
constexpr int32_t kLegacyPresetType = 1;
constexpr int32_t kBankEntryType = 2;

// A scratch bank that reads a file over the instance's default sound.
std::unique_ptr<Bank> temporaryModelBank(const Bank* instance) {
    auto temporary = std::make_unique<Bank>();
    // Without an instance bank the scratch bank keeps the state its constructor gave it.
    if (instance != nullptr) {
        temporary->copyDefaultsFrom(*instance);
        temporary->resetCurrentToDefaults();
    }
    return temporary;
}

} // namespace

// A preset can come back together with a filled errorText; this method returns both, and
// loadPreset then drops the preset.
std::unique_ptr<Preset> PresetManagerModel::readJsonPresetFile(const std::string& path, Bank& target,
                                                               std::string& errorText) {
    std::unique_ptr<Preset> preset(loadJsonPresetFile(path, target, errorText, target.getDefaultValues()));
    if (preset) {
        preset->setKind(kJsonPresetType);
        preset->setNotes(replaceLineSeparators(preset->getNotes()));
    }
    return preset;
}

std::optional<kit::Bytes> PresetManagerModel::readFileBytes(const std::string& path) {
    return kit::readFile(path, kMaxFileBytes);
}

// The factory root comes from the configuration if there is one, else from the general lookup. The
// user root falls back from the configuration to the storage's folder, and to an empty string with
// neither.
std::string PresetManagerModel::libraryRoot(bool factory) const {
    if (factory)
        return config != nullptr ? config->factoryPresetsFolder() : getFactoryPresetsFolder();
    if (config != nullptr)
        return config->workspaceDir;
    return storage != nullptr ? storage->getUserFolder() : std::string();
}

// Needs neither database nor bank: loadPreset calls this ahead of its null checks, and a missing
// bank only means that no default values are set. The path is the user library's root, not a file.
std::unique_ptr<Preset> PresetManagerModel::makeInitPreset() {
    auto preset = std::make_unique<Preset>();
    preset->setName("init");
    preset->setDatabaseId(kInitPresetId);
    if (config != nullptr) {
        preset->setAuthor(config->defaultAuthor);
        preset->setVendor(config->defaultVendor);
    }
    preset->setPath(libraryRoot(false));
    if (bank != nullptr)
        preset->setAllValues(bank->getDefaultValues());
    return preset;
}

std::unique_ptr<Preset> PresetManagerModel::readLegacyPresetFile(const std::string& path) {
    const auto bytes = readFileBytes(path);
    if (!bytes)
        return nullptr;
    auto temporary = temporaryModelBank(bank);
    if (!temporary->readPresetBlob(bytes->data(), static_cast<int>(bytes->size())))
        return nullptr;
    // The copy is needed because the current preset belongs to the scratch bank, which ends with
    // this method.
    return std::make_unique<Preset>(*temporary->currentPreset());
}

// The index must already lie in 0 to kBankEntries - 1; loadPreset checks it, and the entry is
// dereferenced here without a test. A failed read leaves the previously cached file in place.
std::unique_ptr<Preset> PresetManagerModel::readBankEntry(const std::string& path, int32_t index) {
    // Stepping through one bank reads its file once.
    if (path != bankCachePath || bankCacheBytes.empty()) {
        auto bytes = readFileBytes(path);
        if (!bytes)
            return nullptr;
        bankCacheBytes = std::move(*bytes);
        bankCachePath = path;
    }
    // Only the bytes are cached. Going from entry 3 to entry 4 of one bank skips the read but
    // parses the blob again.
    auto temporary = temporaryModelBank(bank);
    if (!temporary->parseBankBlob(bankCacheBytes.data(), static_cast<int>(bankCacheBytes.size())))
        return nullptr;
    auto preset = std::make_unique<Preset>(*temporary->preset(index));
    preset->setBankIndex(index);
    return preset;
}

// The lock is held to the end, so it also covers the bank cache and lastLoadFailed. It is not
// recursive: nothing called from here may call loadPreset.
std::unique_ptr<Preset> PresetManagerModel::loadPreset(int32_t id) {
    std::lock_guard<std::mutex> guard(loadLock);
    // Another instance may have changed the library folder or the defaults.
    if (config != nullptr)
        config->load(false);
    if (id == kInitPresetId)
        return makeInitPreset();
    if (storage == nullptr || bank == nullptr)
        return nullptr;

    PresetReference row;
    // A lookup without an error must also leave a non-negative id in the row, or the preset counts
    // as not found. These early returns leave lastLoadFailed as it was.
    if (storage->getPreset(id, row).isError() || row.id < 0)
        return nullptr;
    if (row.type == kBankEntryType && (row.index < 0 || row.index >= kBankEntries))
        return nullptr;
    if (row.type != kJsonPresetType && row.type != kLegacyPresetType && row.type != kBankEntryType)
        return nullptr;

    // A bank entry's folder path is the bank file itself. Paths from the database never
    // leave the library.
    auto path = joinLibraryPath(libraryRoot(row.factory), row.relPath);
    // The second join takes the folder as its root, so the file name is resolved against that
    // folder.
    if (path && row.type != kBankEntryType)
        path = joinLibraryPath(*path, row.filename);
    std::unique_ptr<Preset> preset;
    if (path) {
        switch (row.type) {
        case kJsonPresetType: {
            std::string errorText;
            preset = readJsonPresetFile(*path, *bank, errorText);
            if (!errorText.empty())
                preset.reset();
            break;
        }
        case kLegacyPresetType:
            preset = readLegacyPresetFile(*path);
            break;
        // The type check above leaves only bank entries for this case.
        default:
            preset = readBankEntry(*path, row.index);
            break;
        }
    }
    if (!preset) {
        lastLoadFailed = true;
        return nullptr;
    }
    // Only a preset with a file of its own is clamped and given a path. The path holds a value
    // here, since without one no preset was made.
    if (row.type != kBankEntryType) {
        preset->clampValues(*bank);
        preset->setPath(*path);
    }
    lastLoadFailed = false;
    preset->setDatabaseId(id);
    preset->setReference(row.toJson());
    preset->setKind(row.type);
    return preset;
}

} // namespace orvik
