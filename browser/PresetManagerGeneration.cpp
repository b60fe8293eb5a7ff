// The browser's part in preset generation: the answers to its two questions, the
// folders that wait for generated presets, starting a request, and the jobs another
// instance of the library left.

#include "ai/AICallBacks.h"
#include "ai/AICipher.h"
#include "ai/AILocalTime.h"
#include "ai/AIParams.h"
#include "ai/AIRecords.h"
#include "ai/CredentialStore.h"
#include "ai/SecretText.h"
#include "browser/CFolderDataBrowserDelegate.h"
#include "browser/PresetManager.h"
#include "core/Config.h"
#include "core/Constants.h"
#include "core/events/AIEvents.h"
#include "core/events/DialogEvents.h"
#include "core/events/IEventBus.h"
#include "core/events/PresetEvents.h"
#include "platform/gui/controls/COnOffButton.h"
#include "platform/gui/lists/CDataBrowser.h"
#include "workspace/MetadataStorage.h"
#include "workspace/PresetManagerModel.h"
#include "workspace/WorkspacePath.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace orvik {

namespace {

// The first task-state poll after taking over another instance's jobs, and the spread of
// the later ones, in the client's 100 ms ticks.
constexpr int32_t kFirstClaimedPoll = 100;
// Later polls are spread out, so claimed jobs do not all ask at once. The first goes out at tick
// 100 (10 s), the second between ticks 200 and 316.
constexpr int32_t kClaimedPollStep = 100;
constexpr int32_t kClaimedPollSpread = 117;

constexpr char kTerminateGenerationText[] = "AI operation is in progress. Do you want to terminate it?";
constexpr char kTakeOverGenerationText[] =
    "AI operation is controlled by another Orvik instance. Do you want to take control by this Orvik?";

// Kind 1 marks a factory folder and kind 0 a user one, so folders with equal relative paths in the
// two libraries stay distinct.
WorkspacePath pathOfFolder(const FolderItem& folder) {
    return WorkspacePath(folder.path, folder.isFactory ? 1 : 0);
}

} // namespace

// Copies the model's pending mark into the selected folder's own flag. Call it after the pending
// set or the selection changes, because the generation button and selectedFolderMask read only
// that flag.
void PresetManager::refreshSelectedPending() {
    if (model)
        model->selectedFolder.setPending(
            model->isFolderPending(CFolderDataBrowserDelegate::keyOf(model->selectedFolder)));
}

// Needs a model, which callers check first. A folder waiting for generated presets yields 0, so no
// command bit is left while it waits.
int32_t PresetManager::selectedFolderMask() {
    const FolderItem& folder = model->selectedFolder;
    if (folder.pending)
        return 0;
    int32_t mask = folder.commandMask;
    // Set only when a folder or bank has been copied and the target lies outside the factory
    // library, matching what pasteBankOrFolder accepts. A command mask of 3 then becomes 11.
    if (folderClipboard.id != -1 && !folder.isFactory)
        mask |= 8;
    return mask;
}

void PresetManager::adoptForeignPendingFolders() {
    MetadataStorage* storage = getMetadataStorage();
    if (!model || !storage)
        return;
    bool foreign = false;
    // With a storage error or no foreign job, the pending set stays as it is.
    if (storage->countForeignAiTasks(model->getPlugUuid(), foreign).isError() || !foreign)
        return;
    // Another instance polls these jobs: their folders show as waiting here too.
    const std::vector<std::string> keys = model->storedTaskFolders();
    // The old marks go first, so the set ends up equal to the stored list and finished folders do
    // not linger.
    model->clearPendingFolders();
    for (const std::string& key : keys)
        model->addPendingFolder(key);
}

// Reloads the configuration before reading the parameters and the absolute path from it, so the
// dialog starts from the stored settings. Needs a model; both callers check it.
std::unique_ptr<ShowNNGeneratePresetDialogEvent> PresetManager::generationDialogEvent(Config& config) {
    config.load(false);
    return std::make_unique<ShowNNGeneratePresetDialogEvent>(kGenerationDialog, config.getAIParams(),
                                                             model->selectedFolder.absolutePath(config, true) + "/",
                                                             model->selectedFolder.path);
}

void PresetManager::openGenerationDialog() {
    Config* config = getConfig();
    if (!model || !config)
        return;
    postEvent(generationDialogEvent(*config).get());
}

// The checks run in order: a waiting folder leads to the terminate question, then jobs held by
// another instance lead to the take-over question, and only then can the generation dialog open.
// The work behind a Yes is done in onDialogAnswer.
void PresetManager::onGenerationButton() {
    MetadataStorage* storage = getMetadataStorage();
    Config* config = getConfig();
    if (!model || !storage || !config)
        return;
    if (model->selectedFolder.pending) {
        ShowMessageYesNoDialogEvent ask(kTerminateGenerationText, kTerminateGenerationDialog, "", nullptr);
        postEvent(&ask);
        return;
    }
    bool foreign = false;
    if (storage->countForeignAiTasks(model->getPlugUuid(), foreign).isError())
        return;
    if (foreign) {
        ShowMessageYesNoDialogEvent ask(kTakeOverGenerationText, kTakeOverGenerationDialog, "", nullptr);
        postEvent(&ask);
        return;
    }
    // Built before the age check because building it reloads the configuration, and the refresh
    // time below must come from that load. With a refresh time of 1000, a click at 1000 opens the
    // dialog at once and one at 1001 fetches first.
    auto show = generationDialogEvent(*config);
    if (config->aiSettingsRefreshTime() < localUnixTimeNow()) {
        // The service's catalogue is older than its lifetime: fetch it, then open (with
        // the catalogue stored before when the new one cannot be had).
        std::string accountId = loadAIId().first;
        // The callback takes ownership of the prepared dialog event, so show is empty from here on
        // and this branch must return before the postEvent below.
        model->ai.requestConfig(
            accountId, std::make_unique<AIConfigCallBack>(getEventBus(), config, std::move(show)), 0);
        // The account id is cleared from this local string only after the request has been given
        // it.
        wipeSecret(accountId);
        return;
    }
    postEvent(show.get());
}

// Only Yes changes anything; any other answer leaves the stored jobs and the folder marks
// untouched.
void PresetManager::onDialogAnswer(const MessageDialogCloseResultEvent& answer) {
    MetadataStorage* storage = getMetadataStorage();
    if (answer.result() != dialogResult::Yes || !model || !storage)
        return;
    if (answer.dialogId() == kTerminateGenerationDialog) {
        std::vector<AITaskStateRow> rows;
        storage->getAiTasks(rows);
        const WorkspacePath selected = pathOfFolder(model->selectedFolder);
        for (const AITaskStateRow& row : rows) {
            const auto [folder, ok] = decryptTaskPayload(row.payload);
            // A payload that cannot be decrypted names no folder, so its row can be matched to
            // none and is dropped.
            if (!ok) {
                storage->deleteAiTask(row.taskUuid);
                continue;
            }
            if (folder.getKind() != selected.getKind() || folder.getPath() != selected.getPath())
                continue;
            // The folder stops showing as waiting only once its row is really gone; after a failed
            // delete the mark stays in step with the storage.
            if (storage->deleteAiTask(row.taskUuid).isOk())
                model->removePendingFolder(folder.toText());
            break;
        }
        UpdateFolderPendingAnimationEvent update("");
        postEvent(&update);
    } else if (answer.dialogId() == kTakeOverGenerationDialog) {
        // The claim comes before any polling. If it fails, the other instance keeps its jobs and
        // neither the dialog nor a poll is started here.
        if (storage->claimAiTask(model->getPlugUuid()).isError())
            return;
        openGenerationDialog();
        std::vector<AITaskStateRow> rows;
        storage->getAiTasks(rows);
        const std::string accountId = loadAIId().first;
        int32_t delay = kFirstClaimedPoll;
        for (const AITaskStateRow& row : rows) {
            const auto [folder, ok] = decryptTaskPayload(row.payload);
            if (!ok) {
                storage->deleteAiTask(row.taskUuid);
                // Skipping the row also skips the delay step, so a dropped job leaves no gap in
                // the polling schedule.
                continue;
            }
            AITaskState state;
            state.accountId = accountId;
            state.taskId = row.taskUuid;
            state.folder = folder;
            model->ai.requestTaskState(state, std::make_unique<AITaskStateCallBack>(getEventBus(), storage), delay);
            delay += kClaimedPollStep + std::rand() % kClaimedPollSpread;
        }
    }
}

// Puts the toolbar button that opened the dialog back to off, whatever the answer was. All four
// generation dialogs share one button and also rebuild the folder tree.
void PresetManager::onDialogClosed(int32_t dialogId) {
    switch (dialogId) {
    case kSettingsDialog:
        if (vstgui::COnOffButton* settings = getOnOffButton(kSettingsButton)) {
            settings->setValue(0.0f);
            settings->invalid();
        }
        break;
    case kGenerationDialog:
    case kTakeOverGenerationDialog:
    case kTerminateGenerationDialog:
    case kGenerationErrorDialog:
        if (vstgui::COnOffButton* generation = getOnOffButton(kGenerationButton)) {
            generation->setValue(0.0f);
            generation->invalid();
        }
        folderDelegate->rebuildTree(leftBrowser, false, true, true);
        break;
    default:
        break;
    }
}

// Only digests of the plug-in and workspace ids go into the request, not the ids themselves. An
// event without parameters starts nothing.
void PresetManager::onStartGeneration(const StartAIRequestEvent& event) {
    MetadataStorage* storage = getMetadataStorage();
    Config* config = getConfig();
    const AIParams* params = event.param();
    if (!model || !storage || !config || !params)
        return;
    const std::string plugHash = identityDigest(model->getPlugUuid());
    const std::string workspaceHash = identityDigest(storage->getWorkspaceUuid());
    config->load(false);
    model->ai.submitGeneration(loadAIId().first, workspaceHash, plugHash, *params,
                               std::make_unique<AISubmitCallBack>(getEventBus()));
}

void PresetManager::onFolderPending(bool started, bool selectAgain) {
    if (!model)
        return;
    folderDelegate->refreshPending(started);
    if (!started)
        folderDelegate->rebuildTree(leftBrowser, false, true, true);
    // Must run before selectedFolderMask, which reads the flag set here; otherwise the buttons
    // would follow the state before the change.
    refreshSelectedPending();
    setFolderButtonMask(selectedFolderMask(), true, !started);
    leftBrowser->recalculateLayout(true);
    if (!selectAgain)
        return;
    // The key is added before the rebuild so the new tree comes up with this folder expanded; the
    // event below then selects its row again.
    folderDelegate->addExpandedKey(std::string(userPathPrefix) + model->selectedFolder.path);
    folderDelegate->rebuildTree(leftBrowser, false, true, true);
    LeftRowSelectedEvent show(model->selectedFolder.id, kFolderTab, nullptr, nullptr, true);
    postEvent(&show);
}

} // namespace orvik
