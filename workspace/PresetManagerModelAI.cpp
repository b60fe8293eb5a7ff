#include "workspace/PresetManagerModel.h"

#include "ai/AICallBacks.h"
#include "ai/AICipher.h"
#include "ai/CredentialStore.h"
#include "core/Config.h"
#include "core/PathUtils.h"
#include "core/events/AIEvents.h"
#include "core/events/IEventBus.h"
#include "platform/kit/CkTar.h"
#include "platform/kit/FileSystem.h"
#include "workspace/GenerationResult.h"
#include "workspace/MetadataStorage.h"
#include "workspace/NewFileIndexer.h"

namespace orvik {

namespace {

// The first stored job is polled after 10 s, each further one 10 to 21.6 s after the one
// before, so a restored project does not ask for all its jobs at once.
constexpr int32_t kFirstResumeDelay = 100;
constexpr int32_t kResumeStep = 100;
constexpr int32_t kResumeSpread = 117;

} // namespace

bool PresetManagerModel::foreignTasksStored() {
    if (storage == nullptr)
        return false;
    bool foreign = false;
    storage->countForeignAiTasks(getPlugUuid(), foreign);
    return foreign;
}

bool PresetManagerModel::addPendingFolderOnce(const std::string& key) {
    MutexLock guard(mutex);
    return pendingFolders.insert(key).second;
}

void PresetManagerModel::saveTask(const SaveAITaskUUIDEvent& event) {
    if (storage == nullptr || event.first() == nullptr || event.second() == nullptr)
        return;
    storage->insertAiTask(AITaskStateRow {*event.first(), encryptTaskPayload(*event.second()), getPlugUuid()});
}

void PresetManagerModel::pollTask(const GetAITaskStatusEvent& event) {
    if (storage == nullptr || event.taskState() == nullptr || foreignTasksStored())
        return;
    const AITaskState& state = *event.taskState();
    AITaskStateRow row;
    bool found = false;
    // A job whose row is gone was finished or ended elsewhere; a lookup that failed (a
    // busy database) does not end the polling.
    if (storage->getAiTask(state.taskId, row, found).isOk() && !found)
        return;
    ai.requestTaskState(state, makeTaskStateCallBack(), event.startDelay());
}

std::unique_ptr<AITaskStateCallBack> PresetManagerModel::makeTaskStateCallBack() {
    // An answer outside the protocol ends the polling: the folder stops showing as
    // waiting until the job is resumed.
    return std::make_unique<AITaskStateCallBack>(bus, storage, [this](const WorkspacePath& folder) {
        removePendingFolder(folder.toText());
        if (bus != nullptr) {
            UpdateFolderPendingAnimationEvent refresh{std::string()};
            bus->post(&refresh);
        }
    });
}

std::vector<std::string> PresetManagerModel::storedTaskFolders() const {
    std::vector<std::string> folders;
    if (storage == nullptr)
        return folders;
    std::vector<AITaskStateRow> rows;
    storage->getAiTasks(rows);
    for (const AITaskStateRow& row : rows)
        if (const auto [folder, ok] = decryptTaskPayload(row.payload); ok)
            folders.push_back(folder.toText());
    return folders;
}

void PresetManagerModel::resumeTasks() {
    if (storage == nullptr)
        return;
    std::vector<AITaskStateRow> rows;
    storage->getAiTasks(rows);
    if (config != nullptr)
        config->load(false);
    int32_t delay = kFirstResumeDelay;
    const bool foreign = foreignTasksStored();
    std::string accountId;
    bool accountRead = false;
    for (const AITaskStateRow& row : rows) {
        const auto [folder, ok] = decryptTaskPayload(row.payload);
        if (!ok) {
            storage->deleteAiTask(row.taskUuid);
            continue;
        }
        if (!addPendingFolderOnce(folder.toText()))
            continue;
        if (!accountRead) {
            accountId = loadAIId().first;
            accountRead = true;
        }
        AITaskState state;
        state.accountId = accountId;
        state.taskId = row.taskUuid;
        state.folder = folder;
        if (!foreign)
            ai.requestTaskState(state, makeTaskStateCallBack(), delay);
        delay += kResumeStep + static_cast<int32_t>(delayRandom() % kResumeSpread);
    }
}

void PresetManagerModel::requestSubscriptionInfo(const GetAISubscriptionInfoEvent& event) {
    if (event.serviceId() == nullptr)
        return;
    ai.requestTokenInfo(*event.serviceId(), std::make_unique<AITokenInfoCallBack>(bus, event.showDialog()));
}

bool PresetManagerModel::saveGeneratedPresets(const WorkspacePath& folder, const std::string& payload,
                                              std::string& error) {
    // Results are only ever written into the user library, inside it.
    const std::string root = config != nullptr ? normalizePath(config->workspaceDir) : std::string();
    kit::PathRefusal why = kit::PathRefusal::Outside;
    const auto relative = kit::safeRelativePath(folder.getPath(), &why);
    if (!relative && why != kit::PathRefusal::Outside) {
        error = "The output folder's name is longer than the file system allows.";
        return false;
    }
    if (folder.isFactory() || root.empty() || !relative || !joinLibraryPath(root, *relative)) {
        error = "The output folder is not a folder of the user library.";
        return false;
    }
    const auto files = readGenerationResult(payload, error);
    if (!files)
        return false;
    if (!kit::createFolders(root)) {
        error = "The user library folder cannot be created.";
        return false;
    }
    // All or nothing: a result that fails part way leaves no file behind, so fetching
    // it again later gives exactly its presets.
    return kit::writeFilesAtomically(root, *relative, *files, error);
}

void PresetManagerModel::takeResult(const AIGenerationResultEvent& event) {
    if (storage == nullptr || event.first() == nullptr || event.second() == nullptr || foreignTasksStored())
        return;
    const std::string taskId = *event.first();
    const WorkspacePath folder = *event.second();
    if (event.cancelled()) {
        storage->deleteAiTask(taskId);
        removePendingFolder(folder.toText());
        return;
    }
    removePendingFolder(folder.toText());

    std::string error;
    if (!saveGeneratedPresets(folder, event.third() != nullptr ? *event.third() : std::string(), error)) {
        // The row stays, so the job is asked for again when stored jobs are resumed.
        if (bus != nullptr) {
            int code = 0;
            std::string text = "The generated presets could not be saved. " + error
                               + " The job is kept and its presets will be fetched again.";
            std::string title = aiText::kErrorTitle;
            AIErrorEvent failed(&code, &text, &title);
            bus->post(&failed);
            UpdateFolderPendingAnimationEvent refresh{std::string()};
            bus->post(&refresh);
        }
        return;
    }

    selectedFolder.expanded = true;
    storage->deleteAiTask(taskId);
    const std::string relative = *kit::safeRelativePath(folder.getPath());
    const std::string shown = "/" + relative;
    NewFileIndexer* indexer = storage->createFileIndexer(normalizePath(config->workspaceDir), 0);
    // The rescan names the folder relative to the library, as the scan itself does.
    storage->reindex(true, true, relative);
    if (indexer != nullptr) {
        indexer->updateCounts(true);
        indexer->forget();
    }
    if (bus != nullptr) {
        UpdateFolderPendingAnimationEvent updated(shown);
        bus->post(&updated);
        AIGenerationResultSavedEvent saved(shown);
        bus->post(&saved);
    }
}

} // namespace orvik
