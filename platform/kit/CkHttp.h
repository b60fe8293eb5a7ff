#pragma once

#include "platform/kit/HttpEngine.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvik::kit {

class CkJsonObject;

// An asynchronous call of the kit: created loaded, started with Run, then finished with
// a status. The exchange runs on the kit's worker thread; every getter is thread-safe.
// Destroying a task that still runs cancels its exchange.
class CkTask {
public:
    static constexpr int kStatusLoaded = HttpExchange::Loaded;
    static constexpr int kStatusRunning = HttpExchange::Running;
    static constexpr int kStatusCanceled = HttpExchange::Canceled;
    static constexpr int kStatusCompleted = HttpExchange::Completed;

    CkTask(std::shared_ptr<HttpEngine> engine, std::shared_ptr<HttpExchange> exchange)
        : engine_(std::move(engine)), exchange_(std::move(exchange)) {}
    ~CkTask();
    CkTask(const CkTask&) = delete;
    CkTask& operator=(const CkTask&) = delete;

    // Starts the call; false when it was started before.
    bool Run();
    bool Cancel();
    // True once the call completed or was canceled.
    bool get_Finished() const;
    int get_StatusInt() const { return exchange_->state.load(std::memory_order_acquire); }

private:
    friend class CkHttpResponse;
    std::shared_ptr<HttpEngine> engine_;
    std::shared_ptr<HttpExchange> exchange_;
};

// The answer of an HTTP call.
class CkHttpResponse {
public:
    // Takes the answer of a completed task; false when the task is not completed or no
    // answer was read (a connection failure, a time-out, an oversized answer).
    bool LoadTaskResult(const CkTask& task);
    int get_StatusCode() const { return status_; }
    const Bytes& body() const { return body_; }
    std::string bodyStr() const { return asText(body_); }
    // The first header of that name (case ignored); empty when there is none.
    std::string GetHeaderField(std::string_view name) const;

private:
    int status_ = 0;
    Bytes body_;
    std::vector<std::pair<std::string, std::string>> headers_;
};

// The kit's HTTP object as the system uses it: one configured object per request, an
// asynchronous GET or JSON POST that yields a task, and the connection-failure reason
// of its last exchange (connectFail). Only https addresses are accepted; certificates
// and host names are always verified, against the system's roots or a given file of
// trusted roots; redirects, when followed, must stay on https; TLS 1.2 or newer.
class CkHttp {
public:
    CkHttp();

    void put_Utf8(bool) {}
    void put_FollowRedirects(bool follow) { spec_.followRedirects = follow; }
    void put_ConnectTimeout(int seconds) { spec_.connectTimeoutSeconds = seconds; }
    void put_ReadTimeout(int seconds) { spec_.readTimeoutSeconds = seconds; }
    // The longest a whole exchange may take, answer included.
    void put_TotalTimeout(int seconds) { spec_.totalTimeoutSeconds = seconds; }
    void put_MaxResponseSize(std::size_t bytes) { spec_.maxResponseBytes = bytes; }
    void put_TrustedRootsFile(const std::string& path) { spec_.trustedRootsFile = path; }
    // Replaces a header of that name; false for a name or value that would break the
    // request (line breaks, a colon in the name).
    bool SetRequestHeader(std::string_view name, std::string_view value);

    // A task for the call, not yet started; null (LastMethodSuccess false) when the
    // address is not an https address.
    std::unique_ptr<CkTask> QuickGetObjAsync(const std::string& url);
    std::unique_ptr<CkTask> PostJson3Async(const std::string& url, const std::string& contentType,
                                           const CkJsonObject& json);
    bool get_LastMethodSuccess() const { return lastSuccess_; }
    int get_ConnectFailReason() const { return connectFailReason_->load(); }

private:
    std::unique_ptr<CkTask> makeTask(HttpRequestSpec spec);

    HttpRequestSpec spec_;
    bool lastSuccess_ = true;
    // Written by the kit's worker when an exchange of this object completes.
    std::shared_ptr<std::atomic<int>> connectFailReason_;
};

} // namespace orvik::kit
