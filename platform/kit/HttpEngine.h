#pragma once

#include "platform/kit/Codec.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace orvik::kit {

// Why a connection could not be made, as the HTTP object reports it after a failed
// exchange; 0 when the failure came after the connection stood (a read time-out, a
// dropped connection, an oversized answer).
namespace connectFail {
constexpr int kNone = 0;
constexpr int kBadAddress = 1;       // not an https address, or a redirect to one that is not
constexpr int kDnsFailed = 2;
constexpr int kTimedOut = 6;         // connecting or the TLS handshake took too long
constexpr int kRejected = 7;         // nothing accepted the connection
constexpr int kTlsFailed = 100;      // the TLS handshake failed
constexpr int kCertificateRefused = 101; // the server's certificate or host name did not verify
constexpr int kOther = 5;
} // namespace connectFail

// One HTTP request as it is handed to the engine: everything copied, nothing shared
// with the object that made it.
struct HttpRequestSpec {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int connectTimeoutSeconds = 10;
    // No byte for this long ends the exchange.
    int readTimeoutSeconds = 10;
    // Upper bound for the whole exchange, so a server that trickles bytes cannot hold a
    // request forever.
    int totalTimeoutSeconds = 300;
    bool followRedirects = false;
    // A file of trusted root certificates (PEM); empty for the system's store.
    std::string trustedRootsFile;
    std::size_t maxResponseBytes = 64u * 1024u * 1024u;
};

// What came back: replied is false when no complete answer was read.
struct HttpResult {
    bool replied = false;
    int status = 0;
    Bytes body;
    std::vector<std::pair<std::string, std::string>> headers;
    int connectFailReason = connectFail::kNone;
};

// One exchange, shared by the task that owns it and the engine's worker thread.
class HttpExchange {
public:
    enum State : int { Loaded = 1, Running = 3, Canceled = 4, Completed = 7 };

    HttpExchange(HttpRequestSpec spec, std::shared_ptr<std::atomic<int>> connectFailSink)
        : spec(std::move(spec)), connectFailSink(std::move(connectFailSink)) {}

    const HttpRequestSpec spec;
    // Written by the worker, then published by the release store of state; readers take
    // state with acquire before they read result.
    HttpResult result;
    std::atomic<int> state {Loaded};
    std::atomic<bool> cancelRequested {false};
    // The HTTP object's connection-failure reason, set when the exchange completes.
    const std::shared_ptr<std::atomic<int>> connectFailSink;
};

struct CurlApi;

// The kit's worker: one thread running a libcurl multi handle for every exchange of the
// process. It exists while something holds it (tasks and HTTP objects do), so no thread
// runs when nothing is asked, and the last holder's release joins it.
class HttpEngine {
public:
    static std::shared_ptr<HttpEngine> acquire();
    ~HttpEngine();
    HttpEngine(const HttpEngine&) = delete;
    HttpEngine& operator=(const HttpEngine&) = delete;

    // Any thread: queues the exchange; the worker starts it at once.
    void start(std::shared_ptr<HttpExchange> exchange);
    // Any thread: the worker drops the exchange at its next pass (state Canceled).
    void cancel(const std::shared_ptr<HttpExchange>& exchange);

private:
    HttpEngine();
    void run();
    void wake();

    const CurlApi* api_ = nullptr; // set at construction, read-only after
    void* multi_ = nullptr; // CURLM, used only by the worker after construction
    // Guarded by mutex_: exchanges waiting to be started, and the stop request.
    std::mutex mutex_;
    std::vector<std::shared_ptr<HttpExchange>> incoming_;
    bool stop_ = false;
    std::thread worker_;
};

} // namespace orvik::kit
