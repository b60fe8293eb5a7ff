#pragma once

#include "ai/AI.h"
#include "core/Mutex.h"
#include "core/events/IEventProcessor.h"
#include "platform/kit/Codec.h"
#include "workspace/WorkspaceRecords.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace orvik {

class Bank;
class Chunk;
class Config;
class IEventBus;
class MetadataStorage;
class AIGenerationResultEvent;
class AITaskStateCallBack;
class GetAISubscriptionInfoEvent;
class GetAITaskStatusEvent;
class Preset;
class SaveAITaskUUIDEvent;
class SwitchPresetEvent;

namespace kit {
class CkJsonObject;
}

// The preset browser's model of one instance, owned by the core from its
// initialisation to its destruction, so it outlives every opening and closing of the
// editor. It keeps what the browser must not lose with its window (the browsed list,
// the loaded preset and its position, the selections, filters and history flags),
// turns a workspace database id into a preset (from its file, its bank entry or as the
// init sound) and carries out host and controller preset switches while no editor is
// attached. Its browser state travels in the host state.
//
// The browser panel and its lists read and write the plain fields below directly, on
// the GUI thread. Switches arrive on the posting thread (the host's parameter call,
// the core's controller route); one posted from the processing thread is only noted
// there and carried out by runPendingSwitch on a non-audio thread.
//
// It also keeps the preset-generation jobs of the instance: it stores each accepted
// job in the workspace, polls it through its client `ai`, resumes polling of stored
// jobs after a host state was restored, and unpacks a finished job's presets into
// their folder and indexes them. Those events arrive on the thread that runs the
// client's tick (the GUI thread with an editor open, the client's poll thread without).
class PresetManagerModel : public IEventProcessor {
public:
    // Database id of the init preset.
    static constexpr int32_t kInitPresetId = -2;
    // The host state keeps the ids of at most this many browsed presets.
    static constexpr std::size_t kMaxSavedPresets = 128;
    // No preset or bank file larger than this is read into memory.
    static constexpr std::size_t kMaxFileBytes = 4194304;
    // Entries of an older bank file.
    static constexpr int32_t kBankEntries = 128;

    // What the preset list remembers while it asks whether to save a modified preset
    // before it loads another.
    struct PendingLoad {
        TableItem target;
        TableItem loaded;
        int32_t index = -1;
        std::array<int32_t, 2> cell{-1, -1};
        std::array<int32_t, 2> source{0, -1};
        uint8_t strict = 1;
    };

    PresetManagerModel(IEventBus* bus, Bank* bank, Config* config, MetadataStorage* storage, Chunk* chunk);
    PresetManagerModel(const PresetManagerModel&) = delete;
    PresetManagerModel& operator=(const PresetManagerModel&) = delete;

    // Acts on preset switches (id 23), the restored host state (29) and the
    // preset-generation events 40, 41, 43 and 46; every other event is ignored.
    int process(IEvent* event) override;
    ~PresetManagerModel() override;

    // A JSON preset file as the browser loads it: parameters the file leaves out or
    // gives out of range take the bank's default values; notes get their line breaks
    // back. Null (and "Error loading preset" appended to errorText) for a file that is
    // missing, too large or not a JSON object. The file path is left for the caller.
    virtual std::unique_ptr<Preset> readJsonPresetFile(const std::string& path, Bank& bank, std::string& errorText);
    // The preset of a database id: read from its file or bank entry, or the init preset
    // for kInitPresetId. Null when the id names no preset, the database cannot answer,
    // or the file cannot be read (then lastLoadFailed is set).
    virtual std::unique_ptr<Preset> loadPreset(int32_t id);
    // The whole file, when it can be read and is no larger than kMaxFileBytes.
    virtual std::optional<kit::Bytes> readFileBytes(const std::string& path);
    // Replaces the four references; nothing else changes.
    virtual void rebind(Bank* bank, Config* config, MetadataStorage* storage, Chunk* chunk);
    // Writes the browser state into the host state's "preset_manager" object.
    virtual void saveBrowserState(kit::CkJsonObject& state);
    // Restores it from that object; the host state calls it only for the workspace the
    // state was written from. Loads no preset; announces the restored browsed list.
    virtual void loadBrowserState(kit::CkJsonObject& state);

    // The plug-in instance's uuid kept by the host state.
    std::string getPlugUuid() const;
    // Whether a folder waits for generated presets.
    bool isFolderPending(const std::string& key);
    // The output folders (as folder keys) of every stored generation job, this
    // instance's and others'; a row whose payload cannot be read is passed over.
    std::vector<std::string> storedTaskFolders() const;
    void addPendingFolder(const std::string& key);
    void removePendingFolder(const std::string& key);
    void clearPendingFolders();

    // Tells the model how to recognise the processing thread, where it must not read
    // files or the database. Set once, before any switch can arrive.
    void setProcessingThreadCheck(std::function<bool()> check);
    // Carries out a switch the processing thread left; any non-audio thread.
    void runPendingSwitch();

    // The preset-generation client of this instance.
    AI ai;

    // Set by loadPreset when a file is missing, unreadable or unparsable, cleared by a
    // successful load. Written by the loading thread, read by the browser afterwards.
    std::atomic<bool> lastLoadFailed{false};
    // The current sound changed since it was loaded or saved (editor and browser).
    bool presetModified = false;

    // --- browser state: GUI thread, or the host's thread while no editor is attached ---
    std::vector<TableItem> browseList;
    TableItem loadedPreset;
    int32_t loadedIndex = -1;
    int32_t loadedTab = 0;
    int32_t currentTab = 0; // 0 folder tree, 1 authors, 2 tags, 3 favourite folders
    bool showHistory = false;
    bool fromHistory = false;
    FolderItem selectedFolder;
    // The selected author (first) and tag (second), each with its folder.
    std::array<MetadataSelection, 2> metadataSelections{};
    std::array<MetadataSelection, 2> appliedMetadataSelections{};
    bool favOnly = false;
    std::string filterText;
    std::string globalFilterText;
    // The folder the lists' folder menu acts on: set by the list that opened the menu.
    std::string contextFolderPath;
    PendingLoad pendingLoad;

private:
    void switchPreset(int32_t mode, int32_t index, bool historyFlag);
    // The new position of a switch, or nothing when the list or position does not allow it.
    std::optional<int32_t> switchTarget(int32_t mode, int32_t index) const;
    std::unique_ptr<Preset> makeInitPreset();
    std::unique_ptr<Preset> readBankEntry(const std::string& path, int32_t index);
    std::unique_ptr<Preset> readLegacyPresetFile(const std::string& path);
    // The user library folder, or the factory one.
    std::string libraryRoot(bool factory) const;

    // Preset-generation jobs.
    void saveTask(const SaveAITaskUUIDEvent& event);
    void pollTask(const GetAITaskStatusEvent& event);
    void resumeTasks();
    // The callback of one poll, which ends the folder's waiting on an answer outside
    // the protocol.
    std::unique_ptr<AITaskStateCallBack> makeTaskStateCallBack();
    void takeResult(const AIGenerationResultEvent& event);
    void requestSubscriptionInfo(const GetAISubscriptionInfoEvent& event);
    // Whether jobs of another instance are stored: this one then neither polls nor
    // takes results.
    bool foreignTasksStored();
    // Adds the folder key unless present; false when it was.
    bool addPendingFolderOnce(const std::string& key);
    // Base64, gzip and tar down to preset files in the output folder, all of them or
    // none; false with a reason.
    bool saveGeneratedPresets(const WorkspacePath& folder, const std::string& payload, std::string& error);

    IEventBus* bus;
    Bank* bank;
    Config* config;
    MetadataStorage* storage;
    Chunk* chunk;

    // The last bank file read by loadPreset; guarded by loadLock, as are the loads
    // themselves (a deferred switch may run while the host switches).
    std::mutex loadLock;
    std::string bankCachePath;
    kit::Bytes bankCacheBytes;

    // Folders waiting for generated presets; guarded by mutex.
    Mutex mutex;
    std::set<std::string> pendingFolders;
    // Spreads the resumed polls; used by the thread that handles the restored state.
    std::minstd_rand delayRandom{std::random_device{}()};

    // Written once by the core at initialisation, before any switch is posted.
    std::function<bool()> onProcessingThread;
    // A switch left by the processing thread (a packed request, 0 for none): stored
    // there, taken with an exchange by runPendingSwitch; a later one replaces it.
    std::atomic<uint64_t> pendingSwitch{0};
};

} // namespace orvik
