#include "ai/AI.h"

#include "ai/AIPollTimer.h"
#include "ai/AIServiceSettings.h"
#include "platform/kit/CkHttp.h"
#include "platform/kit/CkJsonObject.h"
#include "platform/os/System.h"

#include <cctype>
#include <cstring>
#include <ctime>

namespace orvik {

namespace {

bool isIdCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool hasIdCharactersOnly(const std::string& id) {
    for (char c : id)
        if (!isIdCharacter(c))
            return false;
    return id.size() <= AI::kMaxIdLength;
}

// A member as text when it is there and not null (a number gives its text).
void readText(const kit::CkJsonObject& json, const char* key, std::string& field) {
    if (json.HasMember(key) && !json.IsNullOf(key))
        field = json.StringOf(key);
}

// The service's message as the user sees it: a closing full stop where the sentence has
// no punctuation of its own, and a heading that makes it stand out.
std::string attentionMessage(std::string message) {
    if (message.empty())
        return message;
    if (!std::ispunct(static_cast<unsigned char>(message.back())))
        message += ".";
    return "*** ATTENTION ***\n" + message;
}

} // namespace

AI::AI() : clock([] { return static_cast<int64_t>(std::time(nullptr)); }) {
    hashEngine.put_HashAlgorithm("SHA256");
    hashEngine.put_EncodingMode("hex");
    hashEngine.put_Utf8(true);
    hashEngine.put_Charset("utf-8");
}

AI::~AI() {
    stopTimer();
    MutexLock guard(listLock);
    // Pending requests are dropped without their callbacks; destroying a running task
    // cancels its exchange.
    pending.clear();
}

void AI::stopTimer() {
    std::unique_ptr<AIPollTimer> timer;
    {
        MutexLock guard(listLock);
        timer = std::move(pollTimer);
    }
    // Joined outside the lock: the thread may be waiting for it to tick.
    timer.reset();
}

int AI::notify(void* sender, const char* message) {
    if (message != nullptr && std::strcmp(message, kTimerMessage) == 0)
        tick(sender);
    return kMessageNotified;
}

void AI::setExternalTick(bool external) {
    externalTick.store(external);
    // A tick of the poll thread that is running ends before this returns; later ones
    // see the flag under the lock.
    MutexLock guard(listLock);
}

void AI::setClock(std::function<int64_t()> utcSeconds) {
    MutexLock guard(listLock);
    clock = std::move(utcSeconds);
}

bool AI::isValidServiceId(const std::string& id) { return hasIdCharactersOnly(id); }

bool AI::isValidJobId(const std::string& id) { return !id.empty() && hasIdCharactersOnly(id); }

std::unique_ptr<kit::CkHttp> AI::prepareHttp() const {
    const AIServiceSettings settings = aiServiceSettings();
    auto http = std::make_unique<kit::CkHttp>();
    http->put_Utf8(true);
    // Redirects are followed, and stay on https (the kit refuses any other scheme).
    http->put_FollowRedirects(true);
    http->put_ConnectTimeout(settings.connectTimeoutSeconds);
    http->put_ReadTimeout(settings.readTimeoutSeconds);
    http->put_TotalTimeout(settings.totalTimeoutSeconds);
    http->put_TrustedRootsFile(settings.trustedRootsFile);
    http->SetRequestHeader("Cache-Control", "no-cache, no-store");
    return http;
}

void AI::sendGet(const std::string& url, std::unique_ptr<AICallBack> callback, const AIRequestContext& context) {
    std::unique_ptr<kit::CkHttp> http = prepareHttp();
    // A job's answer carries its presets; anything far larger than presets can be is
    // cut off on the way instead of being parsed on the tick.
    if (context.kind == AIRequestTaskState)
        http->put_MaxResponseSize(kMaxJobReplyBytes);
    std::unique_ptr<kit::CkTask> task = http->QuickGetObjAsync(url);
    enqueueRequest(std::move(http), std::move(task), std::move(callback), context);
}

void AI::enqueueRequest(std::unique_ptr<kit::CkHttp> http, std::unique_ptr<kit::CkTask> task,
                        std::unique_ptr<AICallBack> callback, const AIRequestContext& context) {
    if (!http || !task || !http->get_LastMethodSuccess())
        return;
    MutexLock guard(listLock);
    PendingRequest entry;
    entry.http = std::move(http);
    entry.task = std::move(task);
    entry.callback = std::move(callback);
    entry.context = context;
    entry.countdown = context.startDelay;
    pending.push_back(std::move(entry));
    if (!pollTimer)
        pollTimer = std::make_unique<AIPollTimer>(*this);
}

std::string AI::identityHash() {
    MutexLock guard(listLock);
    // The login name identifies the user of this installation; "_" stands for none.
    std::string identity = os::userName();
    if (identity.empty())
        identity = "_";
    for (char& c : identity)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hashEngine.HashStringENC(identity + aiServiceSettings().identitySalt);
}

void AI::tick(const void* sender) {
    MutexLock guard(listLock);
    if (sender != nullptr && sender == pollTimer.get() && externalTick.load())
        return;
    for (PendingRequest& entry : pending) {
        if (entry.countdown < 0)
            continue;
        if (entry.countdown == 0)
            entry.task->Run();
        --entry.countdown;
    }
    // The first finished entry is collected, whatever its end: one that ended without an
    // answer reads as "no reply", so its callback reports it.
    auto it = pending.begin();
    while (it != pending.end() && !(it->countdown <= 0 && it->task->get_Finished()))
        ++it;
    if (it == pending.end())
        return;
    const AIResponse response = readReply(*it);
    PendingRequest entry = std::move(*it);
    pending.erase(it);
    if (entry.callback)
        entry.callback->onResult(response);
    entry.task.reset();
    entry.callback.reset();
    entry.http.reset();
}

AIResponse AI::readReply(PendingRequest& entry) const {
    const AIRequestContext& context = entry.context;
    AIResponse response;
    response.kind = context.kind;
    if (context.kind == AIRequestTaskState) {
        response.taskState.accountId = context.tag;
        response.taskState.taskId = context.taskId;
        response.taskState.folder = context.folder;
    }
    kit::CkHttpResponse reply;
    if (!reply.LoadTaskResult(*entry.task)) {
        response.status = 0;
        response.transportError = entry.http->get_ConnectFailReason();
        return response;
    }
    response.status = reply.get_StatusCode();
    response.tag = context.tag;
    response.transportError = 0;
    response.body = reply.body();
    const std::string text = reply.bodyStr();
    kit::CkJsonObject json;
    const bool isObject = json.Load(text);
    switch (context.kind) {
    case AIRequestSubmit:
        if (!isObject)
            break;
        // An id of any other JSON type (null, an object) is no job id.
        if (const int type = json.TypeOf("id"); type == 1 || type == 2) {
            response.jobId = json.StringOf("id");
            response.folder = context.folder;
        }
        if (auto info = json.ObjectOf("token_info"))
            response.tokenInfo.readJson(*info);
        if (response.status == 401 || response.status == 429) {
            readText(json, "code", response.serviceCode);
            std::string message;
            readText(json, "message", message);
            response.serviceMessage = attentionMessage(message);
        }
        break;
    case AIRequestTokenInfo:
        if (isObject)
            response.tokenInfo.readJson(json);
        else
            response.tokenInfo.raw = text;
        break;
    case AIRequestConfig:
        response.configText = text;
        break;
    case AIRequestTaskState:
        if (isObject) {
            readText(json, "status", response.taskState.status);
            readText(json, "base64Data", response.taskState.payload);
        }
        break;
    }
    return response;
}

} // namespace orvik
