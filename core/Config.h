#pragma once

#include "ai/AIParams.h"
#include "core/Mutex.h"

#include <cstdint>
#include <string>

namespace orvik {

// The user's settings that belong to no preset and no project: editor scale, theme
// and performance panel, the workspace folder, defaults for new presets, the
// confirmation and import options, the default preset and the last preset-generation
// request. Every instance reads and writes the same "orvik_config.json" in the maker
// folder, so a change made in one reaches the others at their next getConfig.
//
// Members are plain fields read and written by callers on the GUI thread without the
// lock; whoever changes one calls save. load and save hold the (re-entrant) mutex.
class Config {
public:
    static constexpr int kValueCount = 725;
    static constexpr int kNameLength = 24;

    Config();
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    // Writes every stored key (indented JSON, replacing the file atomically).
    virtual void save();
    // Reads the file when forced or when it is newer than the last load or save.
    // False only when an unforced call found nothing new.
    virtual bool load(bool force);
    virtual ~Config();

    // The factory library folder beside the plug-in file.
    std::string factoryPresetsFolder() const;

    // The preset-generation service's configuration, kept encrypted with the machine key
    // in the cache file aiSettingsPath. "{}" when the file is missing or empty; a file
    // that cannot be read (too large, unreadable) or does not decrypt to a JSON object
    // (written on another machine) is deleted.
    std::string readAISettings();
    // Replaces the cache file; a failed write leaves the old one. False (nothing written)
    // for a text that is not a JSON object or would make a file larger than
    // readAISettings reads.
    bool writeAISettings(const std::string& text);
    // When the cache is due for a refresh, as local Unix seconds: two days after it was
    // written, or a day ago when there is none.
    int64_t aiSettingsRefreshTime();

    std::string aiSettingsPath;
    AIParams aiRequest;
    std::string makerFolder;
    std::string filePath;
    int32_t legacyVersion = 0;
    int32_t guiScaleIndex = 1;
    int32_t showPerfPanel = 1;
    int32_t themeId = 0;
    int32_t expandFactory = -1;
    std::string workspaceDir;
    std::string defaultAuthor;
    std::string defaultVendor;
    bool confirmSavingChanges = false;
    bool saveChangesWithoutConfirm = false;
    // Bit patterns of the default preset's normalised floats.
    int32_t defaultPresetValues[kValueCount] = {};
    std::string defaultPresetName;
    int32_t convertLegacyOnImport = 1;
    int32_t applyInitToCurrent = 1;
    int64_t lastLoadedTime = -1;

    // The default preset's values as floats (and back), for the core and the editor.
    void getDefaultPresetValues(float* out) const;
    void setDefaultPresetValues(const float* values);

private:
    void updatePaths();
    void readLegacyFiles();

    Mutex mutex;
};

} // namespace orvik
