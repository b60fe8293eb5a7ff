#include "ai/AICallBacks.h"

#include "ai/AI.h"
#include "core/Config.h"
#include "core/events/AIEvents.h"
#include "core/events/DialogEvents.h"
#include "core/events/IEventBus.h"
#include "workspace/MetadataStorage.h"

namespace orvik {

namespace {

// A job the service answers this way no longer exists there.
bool isGone(int32_t status) { return status == 404 || status == 410; }

void postError(IEventBus* bus, int32_t code, std::string text, const char* title = nullptr) {
    int value = code;
    std::string caption = title != nullptr ? std::string(title) : std::string();
    AIErrorEvent event(&value, &text, title != nullptr ? &caption : nullptr);
    bus->post(&event);
}

void postOkDialog(IEventBus* bus, const std::string& text, const char* title) {
    ShowMessageOkDialogEvent event(text.c_str(), aiText::kErrorDialogId, title, nullptr);
    bus->post(&event);
}

void postTaskStatus(IEventBus* bus, const AITaskState& state, int32_t delay) {
    AITaskState copy = state;
    GetAITaskStatusEvent event(&copy, delay);
    bus->post(&event);
}

} // namespace

void AITokenInfoCallBack::onResult(const AIResponse& response) {
    if (bus == nullptr)
        return;
    if (!response.refusal.empty()) {
        if (showDialog)
            postOkDialog(bus, response.refusal, aiText::kErrorTitle);
        else
            postError(bus, 0, response.refusal);
        return;
    }
    if (response.noReply()) {
        if (showDialog)
            postOkDialog(bus, aiText::kNoServiceConnection, aiText::kConnectionTitle);
        else
            postError(bus, -response.transportError, aiText::kNoServiceConnection);
        return;
    }
    if (response.status == 200) {
        int status = response.status;
        AITokenInfo info = response.tokenInfo;
        GetAISubscriptionInfoResponse event(&status, &info, silent);
        bus->post(&event);
        return;
    }
    const char* text = response.status == 401 ? aiText::kInvalidId : aiText::kServiceUnavailable;
    if (showDialog)
        postOkDialog(bus, text, aiText::kErrorTitle);
    else
        postError(bus, 0, text);
}

void AITaskStateCallBack::onResult(const AIResponse& response) {
    const AITaskState& state = response.taskState;
    if (state.taskId.empty()) {
        if (storage != nullptr)
            storage->deleteAiTask(state.taskId);
        return;
    }
    if (bus == nullptr)
        return;
    if (!response.refusal.empty()) {
        postError(bus, 0, response.refusal);
        return;
    }
    if (response.noReply()) {
        postError(bus, 0, aiText::kNoConnection);
        return;
    }
    // An answer outside the protocol is the service's fault: said so, and the folder no
    // longer shows as waiting; the row stays, so the job is asked for again when stored
    // jobs are resumed.
    const auto outsideProtocol = [&] {
        postError(bus, 0, aiText::kServiceError);
        if (stopWaiting)
            stopWaiting(state.folder);
    };
    if (response.status == 200) {
        if (state.status == "in_progress" || state.status == "scheduled") {
            postTaskStatus(bus, state, 200);
        } else if (state.status == "success" || state.status == "finished" || state.status == "canceled") {
            std::string taskId = state.taskId;
            WorkspacePath folder = state.folder;
            std::string payload = state.payload;
            AIGenerationResultEvent event(&taskId, &folder, &payload, state.status == "canceled");
            bus->post(&event);
        } else {
            // No status, or one the client does not know ("failed", "Success").
            outsideProtocol();
        }
        return;
    }
    if (isGone(response.status)) {
        // Asking again would get the same answer forever: the job ends here like a
        // canceled one, which drops its row and its folder's waiting mark.
        postError(bus, 0, aiText::kJobGone);
        std::string taskId = state.taskId;
        WorkspacePath folder = state.folder;
        std::string payload;
        AIGenerationResultEvent event(&taskId, &folder, &payload, true);
        bus->post(&event);
        return;
    }
    if (response.status >= 400 && response.status <= 599)
        postTaskStatus(bus, state, 400);
    else
        outsideProtocol();
}

void AISubmitCallBack::onResult(const AIResponse& response) {
    if (bus == nullptr)
        return;
    if (!response.refusal.empty()) {
        postError(bus, 0, response.refusal, aiText::kRequestFailedTitle);
        return;
    }
    if (response.noReply()) {
        postError(bus, 0, aiText::kNoConnection);
        return;
    }
    const int32_t status = response.status;
    if (status == 200) {
        // Without a job id that can be polled the acceptance is worth nothing: nothing
        // is stored and nothing waits for results.
        if (!AI::isValidJobId(response.jobId)) {
            postError(bus, status, aiText::kServiceError);
            return;
        }
        WorkspacePath folder = response.folder;
        StartFolderPendingAnimationEvent started(&folder);
        bus->post(&started);

        std::string jobId = response.jobId;
        WorkspacePath savedFolder = response.folder;
        SaveAITaskUUIDEvent save(&jobId, &savedFolder);
        bus->post(&save);

        AITaskState state;
        state.accountId = response.tag;
        state.taskId = response.jobId;
        state.folder = response.folder;
        postTaskStatus(bus, state, 100);

        std::string none;
        AIDialogSubmitResultEvent submitted(&none, 0, std::string());
        bus->post(&submitted);

        int replyStatus = status;
        AITokenInfo info = response.tokenInfo;
        GetAISubscriptionInfoResponse account(&replyStatus, &info, false);
        bus->post(&account);
        return;
    }
    if (status == 401 || status == 429)
        postError(bus, status, response.serviceMessage, aiText::kRequestFailedTitle);
    else if (status >= 400 && status <= 499)
        postError(bus, status, aiText::kServiceError);
    else if (status >= 500 && status <= 599)
        postError(bus, status, aiText::kTemporarilyUnavailable);
    else
        postError(bus, status, aiText::kServiceError);
}

AIConfigCallBack::AIConfigCallBack(IEventBus* bus, Config* config,
                                   std::unique_ptr<ShowNNGeneratePresetDialogEvent> pending)
    : bus(bus), config(config), pending(std::move(pending)) {}

AIConfigCallBack::~AIConfigCallBack() = default;

void AIConfigCallBack::onResult(const AIResponse& response) {
    // The waiting dialog opens whatever the outcome, with the settings last stored (or
    // the built-in catalogue); an error follows, so it shows in the open dialog: a
    // button that lit up and then did nothing would leave the user guessing.
    std::unique_ptr<ShowNNGeneratePresetDialogEvent> show = std::move(pending);
    const auto open = [&] {
        if (show && bus != nullptr)
            bus->post(show.get());
    };
    const auto fail = [&](int32_t code, const std::string& text, const char* title = nullptr) {
        open();
        if (bus != nullptr)
            postError(bus, code, text, title);
    };
    if (!response.refusal.empty())
        return fail(0, response.refusal);
    if (response.noReply())
        return fail(-response.transportError, aiText::kNoServiceConnection);
    if (response.status != 200)
        return fail(0, response.status == 401 ? aiText::kInvalidId : aiText::kServiceUnavailable);
    // A reply the settings cannot keep (not a JSON object, too large to be read back, or
    // a cache file that cannot be written) leaves the stored settings as they were.
    if (config != nullptr && !config->writeAISettings(response.configText))
        return fail(0, aiText::kSettingsNotStored, aiText::kSettingsTitle);
    open();
}

} // namespace orvik
