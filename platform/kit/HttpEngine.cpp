/*
 * Runs HTTP exchanges on one worker thread that drives a libcurl multi handle. Callers share an
 * engine through acquire(); start() queues an exchange under a mutex and cancel() sets a flag on
 * it, and both wake the worker. The worker gives each exchange a Transfer, which libcurl's
 * callbacks fill with headers and body, and then writes the result into the exchange. The
 * exchange's atomic state is stored last, which is what makes the result readable from other
 * threads.
 */
#include "platform/kit/HttpEngine.h"

#include "platform/kit/CurlApi.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace orvik::kit {

namespace {

constexpr long kMaxRedirects = 5;

// The loaded library; only reached once an engine found it (api_ not null).
const CurlApi& curl() { return *curlApi(); }
// Counts all header lines of an exchange together, including those of redirects, since the sum is
// not reset when a new answer begins.
constexpr std::size_t kMaxHeaderBytes = 64u * 1024u;

// The worker's view of one running exchange: its easy handle and what it collects.
struct Transfer {
    // Shared ownership keeps the exchange and its spec alive while the transfer runs, even if the
    // caller lets go of it.
    std::shared_ptr<HttpExchange> exchange;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Bytes body;
    std::vector<std::pair<std::string, std::string>> responseHeaders;
    std::size_t headerBytes = 0;
    bool overflow = false;

    // The easy handle goes first because it still refers to the header list. It must already be
    // out of the multi handle by then.
    ~Transfer() {
        if (easy != nullptr)
            curl().easy_cleanup(easy);
        if (headers != nullptr)
            curl().slist_free_all(headers);
    }
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Counts what really arrives, so it also holds when the server announces no length. With a
    // limit of 100 and 90 bytes stored, a piece of 10 is taken and one of 11 ends the exchange.
    if (transfer->body.size() + bytes > transfer->exchange->spec.maxResponseBytes) {
        transfer->overflow = true;
        return 0; // ends the exchange with a write error
    }
    transfer->body.insert(transfer->body.end(), data, data + bytes);
    return bytes;
}

std::string trimmed(std::string text) {
    // Takes unsigned char because isspace is undefined for negative values, which bytes above 127
    // would be as plain char.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// libcurl calls this once per header line, line end included. Repeated names stay as separate
// pairs in order of arrival, and the blank closing line has no colon and is passed over.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    transfer->headerBytes += bytes;
    if (transfer->headerBytes > kMaxHeaderBytes)
        return 0;
    const std::string line(data, bytes);
    if (line.rfind("HTTP/", 0) == 0) {
        transfer->responseHeaders.clear(); // a redirect's or an interim answer's headers
        return bytes;
    }
    // Only the first colon splits, so "Date: 10:30" becomes "Date" and "10:30".
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos)
        transfer->responseHeaders.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    return bytes;
}

// Sorts libcurl's result into reasons for not getting a connection. Failures after that point,
// such as a body stopped by onBody, give kNone. The handle is consulted only for a time-out, so it
// may be null with the other codes.
int connectFailReasonOf(CURLcode code, CURL* easy) {
    switch (code) {
    case CURLE_OK:
        return connectFail::kNone;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_TOO_MANY_REDIRECTS:
        return connectFail::kBadAddress;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return connectFail::kDnsFailed;
    case CURLE_COULDNT_CONNECT:
        return connectFail::kRejected;
    case CURLE_PEER_FAILED_VERIFICATION:
        return connectFail::kCertificateRefused;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        return connectFail::kTlsFailed;
    case CURLE_OPERATION_TIMEDOUT: {
        // A time-out before the TLS session stood is a connection failure; one while
        // waiting for the answer is not.
        curl_off_t established = 0;
        curl().easy_getinfo(easy, CURLINFO_APPCONNECT_TIME_T, &established);
        return established == 0 ? connectFail::kTimedOut : connectFail::kNone;
    }
    default:
        return connectFail::kNone;
    }
}

// Needs a valid easy handle. The first option that fails turns ok false and the remaining ones are
// skipped, so an exchange never runs with part of its settings.
bool configure(Transfer& transfer) {
    const HttpRequestSpec& spec = transfer.exchange->spec;
    CURL* easy = transfer.easy;
    for (const auto& [name, value] : spec.headers)
        transfer.headers = curl().slist_append(transfer.headers, (name + ": " + value).c_str());
    // Bodies are small: no "100-continue" round trip.
    transfer.headers = curl().slist_append(transfer.headers, "Expect:");

    bool ok = curl().easy_setopt(easy, CURLOPT_URL, spec.url.c_str()) == CURLE_OK;
    // A libcurl that does not know this option reports an error, and the exchange then fails
    // instead of running without the limit to https. The next line holds redirects to the same
    // rule.
    ok = ok && curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK;
    ok = ok && curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK;
    ok = ok && curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, spec.followRedirects ? 1L : 0L) == CURLE_OK;
    ok = ok && curl().easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK;
    ok = ok && curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    // This sets the lowest version accepted; newer TLS versions can still be negotiated.
    ok = ok && curl().easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)) == CURLE_OK;
    if (!spec.trustedRootsFile.empty())
        ok = ok && curl().easy_setopt(easy, CURLOPT_CAINFO, spec.trustedRootsFile.c_str()) == CURLE_OK;
    // Keeps libcurl from using signals for time-outs, which would not be sound on a worker thread.
    ok = ok && curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    // At least 1 here and for the two times below, because libcurl reads 0 as its default connect
    // time or as no limit at all.
    ok = ok && curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(std::max(1, spec.connectTimeoutSeconds)))
                   == CURLE_OK;
    // Together with the next option this acts as a read time-out: the exchange ends when less than
    // 1 byte per second arrives on average for readTimeoutSeconds.
    ok = ok && curl().easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK;
    ok = ok && curl().easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max(1, spec.readTimeoutSeconds)))
                   == CURLE_OK;
    ok = ok && curl().easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(std::max(1, spec.totalTimeoutSeconds)))
                   == CURLE_OK;
    // libcurl keeps only the pointer, so the list belongs to the transfer and is freed after the
    // handle.
    ok = ok && curl().easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers) == CURLE_OK;
    ok = ok && curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody) == CURLE_OK;
    // The address must stay valid for the whole exchange. It does, because the Transfer lives on
    // the heap and only the unique_ptr to it is moved into the worker's map.
    ok = ok && curl().easy_setopt(easy, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
    ok = ok && curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader) == CURLE_OK;
    ok = ok && curl().easy_setopt(easy, CURLOPT_HEADERDATA, &transfer) == CURLE_OK;
    ok = ok && curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(spec.maxResponseBytes))
                   == CURLE_OK;
    if (spec.method == "POST") {
        ok = ok && curl().easy_setopt(easy, CURLOPT_POST, 1L) == CURLE_OK;
        ok = ok && curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec.body.size()))
                       == CURLE_OK;
        // Must come after the size: libcurl copies the body at this call, and without a size set
        // it would stop at the first zero byte.
        ok = ok && curl().easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, spec.body.c_str()) == CURLE_OK;
    } else if (spec.method != "GET") {
        ok = false;
    }
    return ok;
}

// Any HTTP status counts as a reply, so a 404 arrives with its body and headers. On failure the
// partly collected data is left out and only the reason is passed on.
void complete(Transfer& transfer, CURLcode code) {
    HttpExchange& exchange = *transfer.exchange;
    HttpResult result;
    if (code == CURLE_OK && !transfer.overflow) {
        long status = 0;
        curl().easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        result.replied = status > 0;
        result.status = static_cast<int>(status);
        result.body = std::move(transfer.body);
        result.headers = std::move(transfer.responseHeaders);
    } else {
        result.connectFailReason = connectFailReasonOf(code, transfer.easy);
    }
    if (exchange.connectFailSink)
        exchange.connectFailSink->store(result.connectFailReason);
    exchange.result = std::move(result);
    // Stored last and with release order: a thread that reads Completed with acquire order also
    // sees the result and the sink's value written above.
    exchange.state.store(HttpExchange::Completed, std::memory_order_release);
}

std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

// Holds the engine weakly, so it ends with its last user and the next acquire() builds a new one.
std::weak_ptr<HttpEngine>& registry() {
    static std::weak_ptr<HttpEngine> engine;
    return engine;
}

} // namespace

std::shared_ptr<HttpEngine> HttpEngine::acquire() {
    // Held across both lookup and creation, so two threads arriving together get the same engine.
    std::lock_guard<std::mutex> lock(registryMutex());
    std::shared_ptr<HttpEngine> engine = registry().lock();
    if (!engine) {
        engine.reset(new HttpEngine());
        registry() = engine;
    }
    return engine;
}

HttpEngine::HttpEngine() : api_(curlApi()) {
    // Without libcurl every exchange fails at its start and no worker runs.
    if (api_ == nullptr)
        return;
    // Set before the thread starts, because run() reads it without a lock.
    multi_ = api_->multi_init();
    worker_ = std::thread([this] { run(); });
}

// The order matters: the stop flag is set, the worker is woken from its poll and joined, and only
// then is the multi handle freed, as the worker uses it until it returns.
HttpEngine::~HttpEngine() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake();
    if (worker_.joinable())
        worker_.join();
    if (multi_ != nullptr)
        api_->multi_cleanup(static_cast<CURLM*>(multi_));
}

// curl_multi_wakeup is the one multi call that may be made from another thread while the worker
// polls.
void HttpEngine::wake() {
    if (multi_ != nullptr)
        api_->multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpEngine::start(std::shared_ptr<HttpExchange> exchange) {
    if (api_ == nullptr) {
        // No library to make requests with: the exchange ends at once, unanswered.
        HttpResult result;
        result.connectFailReason = connectFail::kOther;
        if (exchange->connectFailSink)
            exchange->connectFailSink->store(result.connectFailReason);
        exchange->result = std::move(result);
        exchange->state.store(HttpExchange::Completed, std::memory_order_release);
        return;
    }
    // Set before queueing: once the exchange is in the list the worker may finish it at any
    // moment, and a later store would overwrite Completed with Running.
    exchange->state.store(HttpExchange::Running, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        incoming_.push_back(std::move(exchange));
    }
    wake();
}

// Only a request: the worker sets Canceled on its next pass. An exchange that finishes before then
// still ends as Completed.
void HttpEngine::cancel(const std::shared_ptr<HttpExchange>& exchange) {
    exchange->cancelRequested.store(true);
    wake();
}

// Each pass takes new exchanges, drops cancelled ones, lets libcurl work, collects finished
// transfers and then sleeps. All transfers are touched on this thread alone, so they need no lock.
void HttpEngine::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    auto finish = [&](CURL* easy, CURLcode code) {
        auto it = active.find(easy);
        if (it == active.end())
            return;
        // The handle leaves the multi handle first, and erase comes last because it destroys the
        // Transfer, whose easy handle complete() may still query.
        curl().multi_remove_handle(multi, easy);
        complete(*it->second, code);
        active.erase(it);
    };

    for (;;) {
        std::vector<std::shared_ptr<HttpExchange>> arrived;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_)
                break;
            // Empties the shared list in one swap, so the lock is not held during the setup below.
            arrived.swap(incoming_);
        }
        for (auto& exchange : arrived) {
            auto transfer = std::make_unique<Transfer>();
            transfer->exchange = std::move(exchange);
            transfer->easy = multi != nullptr ? curl().easy_init() : nullptr;
            if (transfer->easy == nullptr || multi == nullptr || !configure(*transfer)) {
                complete(*transfer, CURLE_FAILED_INIT);
                continue;
            }
            // Read before the transfer is moved into the map, where this handle is the key by
            // which finish() finds it again.
            CURL* easy = transfer->easy;
            if (curl().multi_add_handle(multi, easy) != CURLM_OK) {
                complete(*transfer, CURLE_FAILED_INIT);
                continue;
            }
            active.emplace(easy, std::move(transfer));
        }
        for (auto it = active.begin(); it != active.end();) {
            // Checked before libcurl works on the transfers, so an exchange cancelled before it
            // was picked up ends without sending anything.
            if (it->second->exchange->cancelRequested.load()) {
                curl().multi_remove_handle(multi, it->first);
                it->second->exchange->state.store(HttpExchange::Canceled, std::memory_order_release);
                it = active.erase(it);
            } else {
                ++it;
            }
        }
        if (multi == nullptr)
            break;
        int running = 0;
        curl().multi_perform(multi, &running);
        int left = 0;
        // The handle and result are passed by value, as the message is no longer valid once
        // finish() has removed its handle.
        while (CURLMsg* message = curl().multi_info_read(multi, &left))
            if (message->msg == CURLMSG_DONE)
                finish(message->easy_handle, message->data.result);
        // Sleeps until there is network activity, a wake-up or a second has passed. A wake-up sent
        // just before this call is not lost; it makes the poll return at once.
        curl().multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    // Transfers still running at the stop end as Canceled. Their handles are detached here and
    // freed with the map when run() returns, before the destructor frees the multi handle.
    for (auto& [easy, transfer] : active) {
        curl().multi_remove_handle(multi, easy);
        transfer->exchange->state.store(HttpExchange::Canceled, std::memory_order_release);
    }
}

} // namespace orvik::kit
