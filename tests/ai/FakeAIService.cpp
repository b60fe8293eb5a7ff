/*
 * Serves canned HTTPS answers to the AI client and lets a test choose them beforehand. The setters
 * fill maps under one mutex, and answer reads and advances the same maps on the server's threads,
 * so a test can change the plan while requests arrive. A request is split into account id and
 * route, then a scripted reply wins over the configuration text, the account check and the job
 * state, in that order. The end of the file builds result payloads and swaps the process-wide
 * service settings for a scope.
 */
#include "ai/FakeAIService.h"

#include "platform/kit/Codec.h"

#include <stdexcept>

namespace orvik::test {

namespace {

constexpr char kPrefix[] = "/api/v1/token/";

// Joins the strings without JSON escaping, so neither may hold a quote or backslash; Base64
// payloads never do.
std::string jobJson(const std::string& status, const std::string& payload) {
    return R"({"status":")" + status + R"(","base64Data":")" + payload + R"("})";
}

} // namespace

FakeAIService::FakeAIService() {
    rootsFile_ = (folder_.path() / "roots.pem").string();
    authority_.writeRootsFile(rootsFile_);
    server_ = std::make_unique<HttpsTestServer>(authority_.issue({"127.0.0.1", "localhost"}),
                                                [this](const RecordedRequest& r) { return answer(r); });
}

FakeAIService::~FakeAIService() {
    // Members are destroyed in reverse order of declaration, so without this reset the mutex and
    // maps, declared after the server, would go first while a handler could still use them.
    server_.reset();
}

AIServiceSettings FakeAIService::settings() const {
    AIServiceSettings s = AIServiceSettings::defaults();
    s.baseAddress = server_->origin() + kPrefix;
    s.trustedRootsFile = rootsFile_;
    return s;
}

void FakeAIService::addAccount(const std::string& id, Account account) {
    std::lock_guard<std::mutex> lock(mutex_);
    accounts_[id] = account;
}

void FakeAIService::planJob(const std::string& jobId, std::vector<std::string> statuses, std::string payload) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Planning an id again replaces the job and restarts its poll count at 0.
    jobs_[jobId] = Job {std::move(statuses), 0, std::move(payload)};
}

void FakeAIService::setNextJobId(const std::string& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    nextJobId_ = id;
}

void FakeAIService::script(Route route, ScriptedReply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    scripted_[route].push_back(std::move(reply));
}

void FakeAIService::setConfigText(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    configText_ = text;
}

std::string FakeAIService::tokenInfoOf(Account account) {
    switch (account) {
    // The counts come as a string here ("180") and as plain numbers in other states, so a client
    // has to read both forms.
    case Account::Active:
        return R"({"status":"active","expiration_date":"2031-01-01","presets_left_today":20,"presets_left":"180",)"
               R"("pause_until_generation":0,"info_main_page":"Welcome","info_config_page":"Settings"})";
    case Account::Expired:
        return R"({"status":"expired","expiration_date":"2020-01-01","presets_left_today":0,"presets_left":0})";
    case Account::Limit:
        return R"({"status":"active","presets_left_today":5,"presets_left":0})";
    case Account::DayLimit:
        return R"({"status":"active","presets_left_today":0,"presets_left":50})";
    case Account::Waiting:
        return R"({"status":"active","presets_left_today":5,"presets_left":50,"pause_until_generation":"120"})";
    case Account::Blocked:
        return R"({"status":"blocked","presets_left":null})";
    }
    return "{}";
}

ScriptedReply FakeAIService::answer(const RecordedRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string path = request.path;
    if (path.rfind(kPrefix, 0) != 0)
        return ScriptedReply {404, R"({"error":"no route"})"};
    // sizeof counts the terminating zero, hence the minus 1. For "/api/v1/token/acct-1/job/job-42"
    // the rest is "acct-1/job/job-42", the id "acct-1" and the tail "/job/job-42".
    const std::string rest = path.substr(sizeof kPrefix - 1);
    const std::size_t slash = rest.find('/');
    const std::string id = rest.substr(0, slash);
    const std::string tail = slash == std::string::npos ? std::string() : rest.substr(slash);
    Route route;
    if (tail.empty() && request.method == "GET")
        route = Route::Token;
    else if (tail == "/config" && request.method == "GET")
        route = Route::Config;
    else if (tail == "/generate" && request.method == "POST")
        route = Route::Generate;
    else if (tail.rfind("/job/", 0) == 0 && request.method == "GET")
        route = Route::Job;
    else
        return ScriptedReply {404, R"({"error":"no route"})"};

    // Each scripted reply is used once, oldest first. It returns before any state changes, so a
    // scripted Job answer does not count as a poll and a scripted Generate creates no job.
    if (auto it = scripted_.find(route); it != scripted_.end() && !it->second.empty()) {
        ScriptedReply reply = it->second.front();
        it->second.pop_front();
        return reply;
    }

    // The configuration belongs to no account: a first-time user has no ID yet.
    if (route == Route::Config)
        return ScriptedReply {200, configText_};
    const auto account = accounts_.find(id);
    if (account == accounts_.end())
        return ScriptedReply {401, R"({"code":"unknown","message":"Unknown ID"})"};
    switch (route) {
    case Route::Token:
        return ScriptedReply {200, tokenInfoOf(account->second)};
    case Route::Config:
        break;
    case Route::Generate: {
        switch (account->second) {
        case Account::Expired:
            return ScriptedReply {401, R"({"code":"expired","message":"Your subscription has expired"})"};
        case Account::Limit:
            return ScriptedReply {429, R"({"code":"limit","message":"No presets are left"})"};
        case Account::DayLimit:
            return ScriptedReply {429, R"({"code":"day_limit","message":"Daily limit reached!"})"};
        case Account::Waiting:
            return ScriptedReply {429, R"({"code":"waiting","message":"Please wait 120 seconds"})"};
        case Account::Blocked:
            return ScriptedReply {403, R"({"code":"blocked"})"};
        case Account::Active:
            break;
        }
        // Refused accounts have returned by now, so a preset id waits for the next accepted
        // generation. Using one leaves the counter as it was.
        std::string jobId = nextJobId_.empty() ? "job-" + std::to_string(++jobCounter_) : nextJobId_;
        nextJobId_.clear();
        // try_emplace leaves a job already set by planJob untouched; only an unplanned id gets
        // these default statuses and an empty payload.
        jobs_.try_emplace(jobId, Job {{"scheduled", "in_progress", "success"}, 0, ""});
        return ScriptedReply {200, R"({"id":")" + jobId + R"(","token_info":)" + tokenInfoOf(account->second) + "}"};
    }
    case Route::Job: {
        const std::string jobId = tail.substr(5);
        auto job = jobs_.find(jobId);
        if (job == jobs_.end())
            return ScriptedReply {404, R"({"error":"no such job"})"};
        Job& plan = job->second;
        // The index stops at the last status: with three statuses, polls 0, 1, 2 and 3 give the
        // first, second, third and third again. The empty check comes first because size() - 1
        // would wrap around.
        const std::string status = plan.statuses.empty()
                                       ? std::string("success")
                                       : plan.statuses[std::min(plan.polls, plan.statuses.size() - 1)];
        ++plan.polls;
        // The payload is held back until a finishing status; earlier polls and unknown statuses
        // carry an empty one.
        return ScriptedReply {200, jobJson(status, status == "success" || status == "finished" ? plan.payload : "")};
    }
    }
    return ScriptedReply {500, "{}"};
}

std::string resultPayload(const std::vector<TarEntry>& entries) {
    const std::string tar = buildTar(entries);
    const auto packed = kit::gzipCompress(kit::asBytes(tar));
    if (!packed)
        throw std::runtime_error("gzip failed");
    return kit::base64Encode(std::span<const std::uint8_t>(*packed));
}

// The old settings are copied before the body installs the new ones, so nested scopes restore
// correctly when they end in reverse order.
ScopedServiceSettings::ScopedServiceSettings(const AIServiceSettings& settings) : saved_(aiServiceSettings()) {
    setAIServiceSettings(settings);
}

ScopedServiceSettings::~ScopedServiceSettings() { setAIServiceSettings(saved_); }

} // namespace orvik::test
