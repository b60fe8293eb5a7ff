/*
 * Turns the client's four kinds of request into HTTP work. Each request method first checks the
 * IDs that go into the path, then fills an AIRequestContext and builds the address from the
 * current service settings. The three reads go on through sendGet, the POST through
 * enqueueRequest, and the context travels along so that the reply can be matched to its job and
 * folder. With an ID that fails the check nothing is sent: refuse answers the callback at once, on
 * the calling thread, before the request method returns.
 */
#include "ai/AI.h"

#include "ai/AILocalTime.h"
#include "ai/AIParams.h"
#include "ai/AIServiceSettings.h"
#include "platform/kit/CkHttp.h"
#include "platform/kit/CkJsonObject.h"
#include "platform/kit/NumberText.h"

#include <cmath>

namespace orvik {

namespace {

constexpr const char* kBadServiceId =
    "The service ID may hold only letters, digits, \"-\" and \"_\", at most 128 of them. Please check it.";
constexpr const char* kBadJobId = "The service named a generation job in a form that cannot be asked for.";

// The weight as a bare JSON number: at most six significant digits, no trailing zeros.
std::string weightText(double weight) {
    // JSON has no form for infinity or NaN, so such a weight goes out as 0.
    return kit::formatGeneral(std::isfinite(weight) ? weight : 0.0);
}

} // namespace

// Takes listLock itself and runs the callback before returning. The response keeps status 0, so
// noReply() is true for it as well, and a receiver has to look at refusal first to tell the two
// apart.
void AI::refuse(std::unique_ptr<AICallBack> callback, AIRequestKind kind, const std::string& text,
                const AITaskState* state) {
    if (!callback)
        return;
    AIResponse response;
    response.kind = kind;
    response.refusal = text;
    // Just the names of the job are copied, enough for the receiver to find it; payload and status
    // stay empty.
    if (state != nullptr) {
        response.taskState.accountId = state->accountId;
        response.taskState.taskId = state->taskId;
        response.taskState.folder = state->folder;
    }
    // Under the lock, as every callback runs.
    MutexLock guard(listLock);
    callback->onResult(response);
}

void AI::requestTokenInfo(const std::string& serviceId, std::unique_ptr<AICallBack> callback) {
    if (!isValidServiceId(serviceId))
        return refuse(std::move(callback), AIRequestTokenInfo, kBadServiceId);
    AIRequestContext context;
    context.kind = AIRequestTokenInfo;
    // The identity hash goes into the tag; the address given to sendGet does not contain it.
    context.tag = serviceId + "?h=" + identityHash();
    sendGet(aiServiceSettings().baseAddress + serviceId, std::move(callback), context);
}

void AI::requestConfig(const std::string& serviceId, std::unique_ptr<AICallBack> callback, int32_t startDelay) {
    if (!isValidServiceId(serviceId))
        return refuse(std::move(callback), AIRequestConfig, kBadServiceId);
    AIRequestContext context;
    context.kind = AIRequestConfig;
    context.startDelay = startDelay;
    context.tag = serviceId + "?h=" + identityHash();
    sendGet(aiServiceSettings().baseAddress + serviceId + "/config", std::move(callback), context);
}

void AI::submitGeneration(const std::string& serviceId, const std::string& workspaceHash,
                          const std::string& plugHash, const AIParams& params, std::unique_ptr<AICallBack> callback) {
    if (!isValidServiceId(serviceId))
        return refuse(std::move(callback), AIRequestSubmit, kBadServiceId);
    kit::CkJsonObject body;
    body.AppendString("filename", params.filename);
    body.AppendString("version", params.version);
    body.AppendString("net", params.net);
    body.AppendString("model", params.model);
    body.AppendString("corrector", params.corrector);
    body.AppendInt("presetCount", params.presetCount);
    body.AppendInt("seed0", params.seed0);
    body.AppendInt("seed1", params.seed1);
    body.AppendInt("seed2", params.seed2);
    body.AppendInt("seed3", params.seed3);
    body.AppendString("mode", params.mode);
    body.AppendString("timbre", params.timbre);
    // Added as number text, so the body holds 0.5 and not "0.5".
    body.AddNumberAt(-1, "weight", weightText(params.weight));
    body.AppendString("workspace_hash", workspaceHash);
    body.AppendString("plug_hash", plugHash);
    body.AppendString("lic_hash", identityHash());

    AIRequestContext context;
    context.kind = AIRequestSubmit;
    // The folder stays in the context and is not part of the body sent.
    context.folder = params.outputFolder;
    context.tag = serviceId;
    std::unique_ptr<kit::CkHttp> http = prepareHttp();
    std::unique_ptr<kit::CkTask> task =
        http->PostJson3Async(aiServiceSettings().baseAddress + serviceId + "/generate", "application/json", body);
    enqueueRequest(std::move(http), std::move(task), std::move(callback), context);
}

void AI::requestTaskState(const AITaskState& state, std::unique_ptr<AICallBack> callback, int32_t startDelay) {
    if (!isValidServiceId(state.accountId))
        return refuse(std::move(callback), AIRequestTaskState, kBadServiceId, &state);
    if (!isValidJobId(state.taskId))
        return refuse(std::move(callback), AIRequestTaskState, kBadJobId, &state);
    // The lock covers just the clock reading and is released before sendGet is called.
    int64_t now = 0;
    {
        MutexLock guard(listLock);
        now = clock();
    }
    AIRequestContext context;
    context.kind = AIRequestTaskState;
    context.startDelay = startDelay;
    context.folder = state.folder;
    context.tag = state.accountId;
    context.taskId = state.taskId;
    // The local time defeats caches on the way; it changes with every poll.
    const std::string url = aiServiceSettings().baseAddress + state.accountId + "/job/" + state.taskId
                            + "?t=" + kit::formatInteger(localUnixTime(now));
    sendGet(url, std::move(callback), context);
}

} // namespace orvik
