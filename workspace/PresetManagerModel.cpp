#include "workspace/PresetManagerModel.h"

#include "core/events/AIEvents.h"
#include "core/events/IEventBus.h"
#include "core/events/PresetEvents.h"
#include "presets/Chunk.h"
#include "presets/Preset.h"

namespace orvik {

namespace {

// Packs a switch for the hand-over from the processing thread: a presence bit, the
// history flag, the mode and the position.
constexpr uint64_t kSwitchPresent = uint64_t{1} << 63;
constexpr uint64_t kSwitchHistory = uint64_t{1} << 40;

uint64_t packSwitch(int32_t mode, int32_t index, bool historyFlag) {
    return kSwitchPresent | (historyFlag ? kSwitchHistory : 0) | (static_cast<uint64_t>(mode & 0xFF) << 32) |
           static_cast<uint32_t>(index);
}

} // namespace

PresetManagerModel::PresetManagerModel(IEventBus* bus, Bank* bank, Config* config, MetadataStorage* storage,
                                       Chunk* chunk)
    : bus(bus), bank(bank), config(config), storage(storage), chunk(chunk) {
    if (bus != nullptr)
        for (int id : {SwitchPresetEvent::kId, SaveAITaskUUIDEvent::kId, GetAITaskStatusEvent::kId,
                       AIGenerationResultEvent::kId, ReloadChunkEvent::kId, GetAISubscriptionInfoEvent::kId})
            bus->subscribe(id, this);
}

PresetManagerModel::~PresetManagerModel() {
    // No tick may reach the model while it is torn down.
    ai.stopTimer();
    if (bus != nullptr)
        bus->unsubscribeAll(this);
}

int PresetManagerModel::process(IEvent* event) {
    if (event == nullptr)
        return 0;
    switch (event->getType()) {
    case SaveAITaskUUIDEvent::kId:
        saveTask(*static_cast<SaveAITaskUUIDEvent*>(event));
        return 0;
    case GetAITaskStatusEvent::kId:
        pollTask(*static_cast<GetAITaskStatusEvent*>(event));
        return 0;
    case AIGenerationResultEvent::kId:
        takeResult(*static_cast<AIGenerationResultEvent*>(event));
        return 0;
    case ReloadChunkEvent::kId:
        resumeTasks();
        return 0;
    case GetAISubscriptionInfoEvent::kId:
        requestSubscriptionInfo(*static_cast<GetAISubscriptionInfoEvent*>(event));
        return 0;
    default:
        break;
    }
    if (event->getType() == SwitchPresetEvent::kId) {
        const auto* request = static_cast<SwitchPresetEvent*>(event);
        // With an editor attached the browser panel resolves the switch.
        if (request->editorAttached)
            return 0;
        if (onProcessingThread && onProcessingThread()) {
            // Loading reads files and the database: never on the audio thread.
            if (request->mode == SwitchPresetEvent::Previous || request->mode == SwitchPresetEvent::Next ||
                request->mode == SwitchPresetEvent::SelectIndex)
                pendingSwitch.store(packSwitch(request->mode, request->index, request->historyFlag),
                                    std::memory_order_release);
            return 0;
        }
        switchPreset(request->mode, request->index, request->historyFlag);
    }
    return 0;
}

void PresetManagerModel::setProcessingThreadCheck(std::function<bool()> check) {
    onProcessingThread = std::move(check);
}

void PresetManagerModel::runPendingSwitch() {
    const uint64_t request = pendingSwitch.exchange(0, std::memory_order_acq_rel);
    if ((request & kSwitchPresent) == 0)
        return;
    switchPreset(static_cast<int32_t>((request >> 32) & 0xFF), static_cast<int32_t>(request & 0xFFFFFFFFu),
                 (request & kSwitchHistory) != 0);
}

std::optional<int32_t> PresetManagerModel::switchTarget(int32_t mode, int32_t index) const {
    const auto count = static_cast<int32_t>(browseList.size());
    if (count == 0)
        return std::nullopt;
    switch (mode) {
    case SwitchPresetEvent::SelectIndex:
        if (index >= 0 && index < count)
            return index;
        return std::nullopt;
    case SwitchPresetEvent::Previous:
        // A position the list no longer has (it shrank since) steps nowhere.
        if (loadedIndex > 0 && loadedIndex < count)
            return loadedIndex - 1;
        return std::nullopt;
    case SwitchPresetEvent::Next:
        // With nothing loaded, next starts at the first entry; there is no wrap-around.
        if (loadedIndex >= -1 && loadedIndex + 1 < count)
            return loadedIndex + 1;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void PresetManagerModel::switchPreset(int32_t mode, int32_t index, bool historyFlag) {
    const auto target = switchTarget(mode, index);
    if (!target)
        return;
    loadedIndex = *target;
    loadedPreset = browseList[static_cast<std::size_t>(loadedIndex)];
    const auto count = static_cast<int32_t>(browseList.size());
    // A preset that cannot be read is skipped: the position has moved, so the next
    // step goes on from it, but the sound stays and nothing is announced.
    std::unique_ptr<Preset> preset = loadPreset(loadedPreset.id);
    if (!preset || bus == nullptr)
        return;
    OnPresetLoadedEvent loaded(preset.get(), loadedIndex, count, historyFlag);
    bus->post(&loaded);
}

void PresetManagerModel::rebind(Bank* newBank, Config* newConfig, MetadataStorage* newStorage, Chunk* newChunk) {
    bank = newBank;
    config = newConfig;
    storage = newStorage;
    chunk = newChunk;
}

std::string PresetManagerModel::getPlugUuid() const {
    return chunk != nullptr ? chunk->pluginInstanceUuid() : std::string();
}

bool PresetManagerModel::isFolderPending(const std::string& key) {
    MutexLock guard(mutex);
    return pendingFolders.count(key) != 0;
}

void PresetManagerModel::addPendingFolder(const std::string& key) {
    MutexLock guard(mutex);
    pendingFolders.insert(key);
}

void PresetManagerModel::removePendingFolder(const std::string& key) {
    MutexLock guard(mutex);
    pendingFolders.erase(key);
}

void PresetManagerModel::clearPendingFolders() {
    MutexLock guard(mutex);
    pendingFolders.clear();
}

} // namespace orvik
