#pragma once

#include <cstdint>
#include <string>

namespace orvik {

class Config;

// What the settings dialog edits, apart from its views: the workspace folder it will
// store, the four option boxes and the id of the request that opened it. Filled from the
// settings when the dialog opens; stored only on confirm, and only when something changed.
class ConfigDialogState {
public:
    // Change flags of ConfigChangedEvent: one bit per setting the confirm changed.
    static constexpr int32_t kWorkspaceChanged = 2;
    static constexpr int32_t kAuthorChanged = 4;
    static constexpr int32_t kVendorChanged = 8;
    static constexpr int32_t kConfirmChanged = 16;
    static constexpr int32_t kSaveWithoutChanged = 32;
    static constexpr int32_t kInitChanged = 64;
    static constexpr int32_t kConvertChanged = 128;

    // The settings as the dialog shows them: "confirm" wins over "save without".
    void open(const Config& config, int32_t caller);

    // The two boxes for a modified preset exclude each other: switching one on switches
    // the other off. Each answers whether the other box was on and must be redrawn off.
    bool setConfirm(bool on);
    bool setSaveWithout(bool on);
    void setInit(bool on) { init = on; }
    void setConvert(bool on) { convert = on; }

    // A folder picked in the chooser. The chosen folder becomes it, with "/" separators
    // and one closing "/", unless it names the chosen folder already; true when it changed.
    bool pickFolder(const std::string& picked);

    // The flags a confirm with these texts would report against the stored settings.
    int32_t changes(const Config& config, const std::string& author, const std::string& vendor) const;
    // Confirms: with any change, stores every field into the settings and saves the
    // settings file. Returns the flags (0: nothing stored). The request ends either way.
    int32_t confirmInto(Config& config, const std::string& author, const std::string& vendor);
    // Ends the request without storing anything.
    void cancel() { callerId = 0; }

    // The workspace folder as the path label shows it.
    static std::string displayFolder(const std::string& folder);

    std::string chosenFolder;
    int32_t callerId = 0;
    bool confirm = false;
    bool saveWithout = false;
    bool init = false;
    bool convert = false;
};

} // namespace orvik
