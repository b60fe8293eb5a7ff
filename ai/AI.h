#pragma once

#include "ai/AICallBack.h"
#include "ai/AIRecords.h"
#include "core/Mutex.h"
#include "platform/kit/CkCrypt2.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

namespace orvik {

struct AIParams;
class AIPollTimer;

namespace kit {
class CkHttp;
class CkTask;
} // namespace kit

// The client of the remote preset-generation service, one per plug-in instance (a member
// of the browser model). Requests are made asynchronously: the kit's worker thread runs
// each HTTP exchange, and a 100 ms tick starts requests whose delay ran out and collects
// at most one finished request per tick, handing its reply to the request's callback.
//
// Who runs the tick: while an editor is open, its GUI-thread timer calls notify() after
// setExternalTick(true), so callbacks and the events they post stay on the GUI thread;
// while no editor is open (setExternalTick(false), the default), the client's own poll
// thread does, so jobs restored with a project keep polling with the editor closed. The
// two never tick at once: a tick holds listLock. Tests take the tick themselves the way
// the editor does. Request operations may be called from whichever thread runs the tick
// and from the GUI thread.
class AI {
public:
    static constexpr const char* kTimerMessage = "timer fired";
    static constexpr int kTickMilliseconds = 100;
    static constexpr int kMessageNotified = 1;
    // Service IDs and job ids go into request paths: only these characters, bounded.
    static constexpr std::size_t kMaxIdLength = 128;
    // Largest answer to a job poll read: a result of the most presets a request asks
    // for (128 of some 25 KB, about a megabyte once packed and in Base64), with ample
    // room. The answer is parsed on the tick, so the bound is also what a hostile one
    // can cost there (about a tenth of a second).
    static constexpr std::size_t kMaxJobReplyBytes = 4u * 1024u * 1024u;

    AI();
    virtual ~AI();
    AI(const AI&) = delete;
    AI& operator=(const AI&) = delete;

    // The timer's notification: a tick when message is kTimerMessage, nothing otherwise.
    int notify(void* sender, const char* message);
    // Hands the tick to another thread's timer (true) or back to the poll thread. Once
    // it returns true, no tick of the poll thread runs any more.
    void setExternalTick(bool external);
    bool isExternalTick() const { return externalTick.load(); }
    // Ends the poll thread; the owner calls it before it tears down what callbacks reach.
    void stopTimer();

    void sendGet(const std::string& url, std::unique_ptr<AICallBack> callback, const AIRequestContext& context);
    // Takes ownership; a task that was not created drops the request silently.
    void enqueueRequest(std::unique_ptr<kit::CkHttp> http, std::unique_ptr<kit::CkTask> task,
                        std::unique_ptr<AICallBack> callback, const AIRequestContext& context);

    // Upper-case hex SHA-256 of the lower-cased user identity text and the identity salt.
    std::string identityHash();

    void requestTokenInfo(const std::string& serviceId, std::unique_ptr<AICallBack> callback);
    void requestConfig(const std::string& serviceId, std::unique_ptr<AICallBack> callback, int32_t startDelay);
    void submitGeneration(const std::string& serviceId, const std::string& workspaceHash,
                          const std::string& plugHash, const AIParams& params, std::unique_ptr<AICallBack> callback);
    void requestTaskState(const AITaskState& state, std::unique_ptr<AICallBack> callback, int32_t startDelay);

    // The clock of the "t" value (UTC seconds); tests set their own.
    void setClock(std::function<int64_t()> utcSeconds);

    // Whether an ID may go into a request path. A service ID may be empty (the path then
    // names no account, which the service answers as such); a job id may not.
    static bool isValidServiceId(const std::string& id);
    static bool isValidJobId(const std::string& id);

private:
    struct PendingRequest {
        std::unique_ptr<kit::CkHttp> http;
        std::unique_ptr<kit::CkTask> task;
        std::unique_ptr<AICallBack> callback;
        AIRequestContext context;
        int32_t countdown = 0;
    };

    void tick(const void* sender);
    AIResponse readReply(PendingRequest& entry) const;
    std::unique_ptr<kit::CkHttp> prepareHttp() const;
    // Hands a refusal to the callback instead of sending anything.
    void refuse(std::unique_ptr<AICallBack> callback, AIRequestKind kind, const std::string& text,
                const AITaskState* state = nullptr);

    // Guards pending, pollTimer and hashEngine; re-entrant, since callbacks run under it
    // and may enqueue new requests.
    Mutex listLock;
    std::unique_ptr<AIPollTimer> pollTimer;
    std::list<PendingRequest> pending;
    kit::CkCrypt2 hashEngine;
    // Set by the editor (GUI thread) or a test; read by the poll thread.
    std::atomic<bool> externalTick {false};
    // Set before requests are made; read by the request operations under listLock.
    std::function<int64_t()> clock;
};

} // namespace orvik
