/*
 * Builds HTTP requests as tasks and copies finished answers out of them. A CkHttp keeps one set of
 * request settings; a GET or POST call copies them, fills in the method, address and body, and
 * passes the copy through makeTask, which checks the address and pairs a new exchange with the
 * engine. The caller runs the task, waits until it is finished and hands it to a CkHttpResponse,
 * which takes its own copy of the status, headers and body.
 */
#include "platform/kit/CkHttp.h"

#include "platform/kit/CkJsonObject.h"

#include <algorithm>
#include <cctype>

namespace orvik::kit {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool isHttpsAddress(std::string_view url) {
    return url.size() > 8 && equalsIgnoringCase(url.substr(0, 8), "https://");
}

// The explicit length 3 keeps the NUL in the set; a view built from the literal alone would end
// before it.
bool breaksLine(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Replaces the header of that name; false for a name or value that would break the request.
bool setHeader(std::vector<std::pair<std::string, std::string>>& headers, std::string_view name,
               std::string_view value) {
    if (name.empty() || breaksLine(name) || breaksLine(value) || name.find(':') != std::string_view::npos)
        return false;
    headers.erase(std::remove_if(headers.begin(), headers.end(),
                                 [&](const auto& header) { return equalsIgnoringCase(header.first, name); }),
                  headers.end());
    headers.emplace_back(std::string(name), std::string(value));
    return true;
}

} // namespace

CkTask::~CkTask() {
    if (get_StatusInt() == kStatusRunning)
        engine_->cancel(exchange_);
}

bool CkTask::Run() {
    if (get_StatusInt() != kStatusLoaded)
        return false;
    engine_->start(exchange_);
    return true;
}

bool CkTask::Cancel() {
    if (get_StatusInt() != kStatusRunning)
        return false;
    engine_->cancel(exchange_);
    return true;
}

bool CkTask::get_Finished() const {
    const int status = get_StatusInt();
    return status == kStatusCompleted || status == kStatusCanceled;
}

bool CkHttpResponse::LoadTaskResult(const CkTask& task) {
    // The status is loaded with acquire order and tested first, so the result is not touched while
    // the worker may still be filling it.
    if (task.get_StatusInt() != CkTask::kStatusCompleted || !task.exchange_->result.replied)
        return false;
    const HttpResult& result = task.exchange_->result;
    status_ = result.status;
    body_ = result.body;
    headers_ = result.headers;
    return true;
}

std::string CkHttpResponse::GetHeaderField(std::string_view name) const {
    for (const auto& [key, value] : headers_)
        if (equalsIgnoringCase(key, name))
            return value;
    return {};
}

CkHttp::CkHttp() : connectFailReason_(std::make_shared<std::atomic<int>>(connectFail::kNone)) {}

bool CkHttp::SetRequestHeader(std::string_view name, std::string_view value) {
    return setHeader(spec_.headers, name, value);
}

std::unique_ptr<CkTask> CkHttp::makeTask(HttpRequestSpec spec) {
    lastSuccess_ = isHttpsAddress(spec.url);
    if (!lastSuccess_)
        return nullptr;
    // Clears the reason left by an earlier call. Tasks made from one CkHttp share this slot, so it
    // does not tell their failures apart.
    connectFailReason_->store(connectFail::kNone);
    auto exchange = std::make_shared<HttpExchange>(std::move(spec), connectFailReason_);
    return std::make_unique<CkTask>(HttpEngine::acquire(), std::move(exchange));
}

std::unique_ptr<CkTask> CkHttp::QuickGetObjAsync(const std::string& url) {
    HttpRequestSpec spec = spec_;
    spec.method = "GET";
    spec.url = url;
    return makeTask(std::move(spec));
}

std::unique_ptr<CkTask> CkHttp::PostJson3Async(const std::string& url, const std::string& contentType,
                                               const CkJsonObject& json) {
    HttpRequestSpec spec = spec_;
    spec.method = "POST";
    spec.url = url;
    spec.body = json.Emit();
    // The header goes into the copied settings, so this content type does not stay for later
    // calls. The failure comes before makeTask, so lastSuccess_ has to be set here.
    if (!setHeader(spec.headers, "Content-Type", contentType)) {
        lastSuccess_ = false;
        return nullptr;
    }
    return makeTask(std::move(spec));
}

} // namespace orvik::kit
