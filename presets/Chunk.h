#pragma once

#include "core/Mutex.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace orvik {

class Bank;
class Config;
class MetadataStorage;
class MicrotuningState;
class PresetManagerModel;

namespace kit {
class CkJsonObject;
}

// One owned heap byte array: the last host state blob handed to the host.
class ChunkBuffer {
public:
    ChunkBuffer() = default;
    virtual ~ChunkBuffer();
    ChunkBuffer(const ChunkBuffer&) = delete;
    ChunkBuffer& operator=(const ChunkBuffer&) = delete;

    uint8_t* data() { return bytes.get(); }
    const uint8_t* data() const { return bytes.get(); }
    // Replaces the array by a new one of `size` bytes; false when it cannot be had.
    bool allocate(std::size_t size);

private:
    std::unique_ptr<uint8_t[]> bytes;
};

// The host state of one instance: the project's editor settings, the instance's
// UUID and the host's name, and the writer and reader of the host state blob (the
// VST 3 controller state and the VST 2 chunk): compact JSON, raw deflate, Base64
// text with a closing NUL. Lives in place in the core, wired at its initialisation
// to the bank, the microtuning state, the settings, the workspace storage and the
// browser model, none of which it owns.
//
// getState and setState run under the lock (host threads); the settings getters and
// setters take none (the editor uses them on the GUI thread).
class Chunk {
public:
    // Largest JSON text a host state blob may inflate to. The largest state an instance
    // writes is about 0.2 MB (all values at their longest, an icon at its limit, long
    // names, a full browser state), plus about 90 bytes per step of a tuning scale; this
    // leaves room for scales of some 40,000 steps. A blob beyond it is refused before its
    // text is parsed, so a small hostile blob cannot cost seconds and gigabytes.
    static constexpr std::size_t kMaxStateTextBytes = 4u * 1024u * 1024u;

    Chunk();
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;

    virtual ~Chunk();
    virtual int getGuiScale() const;
    virtual int setGuiScale(uint8_t scale);
    virtual int themeId() const;
    virtual void setThemeId(int theme);
    virtual void setSelectedBank(const std::string& name);
    virtual std::string getSelectedBank() const;
    virtual void setPerfPanelShown(int shown);
    virtual int isPerfPanelShown() const;
    virtual void setFactoryExpanded(int state);
    virtual int getFactoryExpanded() const;
    // Keeps the first word of the host's product name, in lower case.
    virtual void setHostName(const std::string& productName);
    virtual void setBank(Bank* bank);
    virtual void setMicrotuning(MicrotuningState* tuning);
    // Keeps the settings and takes the editor scale, theme and panel flag from them.
    virtual void setConfig(Config* settings);
    virtual void setMetadataStorage(MetadataStorage* storage);
    virtual void setPresetManagerModel(PresetManagerModel* model);
    // Writes the blob into the buffer; `out` (when given) receives it. Returns the
    // length including the closing NUL, 0 on failure (the buffer then stays as it was).
    virtual int getState(const uint8_t** out);
    // Reads a blob (a 48-byte "VstW" header in front is skipped). Data that is not a
    // blob goes to the older state reader. On failure nothing of the instance changes.
    virtual bool setState(const uint8_t* data, int length);
    virtual int updateState();
    virtual const uint8_t* getStateBuffer() const;
    virtual void setControllerValues(float* values, int count);
    virtual float* getControllerValues(int* count) const;
    virtual std::string pluginInstanceUuid() const;

    int getCurrentPresetIndex() const { return currentPresetIndex; }
    const std::string& getHostName() const { return hostName; }

protected:
    // The older binary host state of earlier releases: every variant is read; the
    // newest is written while the instance is in legacy mode (after an import whose
    // presets could not be saved into the library, so the project keeps them).
    virtual bool importLegacyState(const uint8_t* data, int length);
    virtual int writeLegacyState(const uint8_t** out);

private:
    bool applyDocument(kit::CkJsonObject& doc);
    // The project settings both state layouts carry, in their written order.
    void putSettings(kit::CkJsonObject& doc) const;
    // Reads them back, all but "perf_panel_show", whose rule differs between layouts.
    void takeSettings(const kit::CkJsonObject& doc);
    static int validGuiScale(int scale) { return (scale < 1 || scale > 3) ? 1 : scale; }
    static int validTheme(int id) { return (id < 0 || id > 4) ? 0 : id; }
    // Saves the working copies of an older state into the user library and indexes
    // them; on failure takes back what it wrote and stays in legacy mode.
    bool exportLegacyCopies(const std::string& copiesBytes);
    void restoreReference(kit::CkJsonObject& reference, bool fromCurrentPreset);

    int32_t guiScale = 1;
    int32_t theme = 0;
    std::string selectedBank;
    int32_t perfPanelShown = 1;
    int32_t factoryExpanded = 1;
    Bank* bank = nullptr;
    MicrotuningState* microtuning = nullptr;
    Config* config = nullptr;
    MetadataStorage* storage = nullptr;
    int32_t currentPresetIndex = 0;
    std::string hostName;
    PresetManagerModel* model = nullptr;
    ChunkBuffer buffer;
    uint64_t bufferCapacity = 0;
    uint8_t writeLegacy = 0;
    uint8_t legacyOnly = 0;
    // Set by importLegacyState once it has changed the instance: an older state whose
    // presets could not be saved into the library is still loaded.
    bool legacyStateRead = false;
    float* controllerValues = nullptr;
    int32_t controllerCount = 0;
    std::string pluginUuid;
    mutable Mutex lock;
};

} // namespace orvik
