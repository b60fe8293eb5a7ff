#pragma once

#include "ai/AIServiceSettings.h"
#include "support/HttpsTestServer.h"
#include "support/TarBuilder.h"
#include "support/TestCertificates.h"
#include "support/TestFolders.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvik::test {

// The preset-generation service as the tests stand it up: its four routes under
// "/api/v1/token/<id>", accounts in the states the service knows, a job per accepted
// generation that walks through its statuses one poll at a time, and one-shot scripted
// answers that take the place of the next answer of a route.
class FakeAIService {
public:
    enum class Account { Active, Expired, Limit, DayLimit, Waiting, Blocked };
    enum class Route { Token, Config, Generate, Job };

    FakeAIService();
    // The server's threads answer from the state below: they stop before it goes.
    ~FakeAIService();

    // What the client needs to reach this service and trust its certificate.
    AIServiceSettings settings() const;
    HttpsTestServer& server() { return *server_; }
    const TestCertificateAuthority& authority() const { return authority_; }
    const std::string& rootsFile() const { return rootsFile_; }

    void addAccount(const std::string& id, Account account);
    // The statuses a job reports, poll by poll (the last repeats), and its payload.
    void planJob(const std::string& jobId, std::vector<std::string> statuses, std::string payload);
    // The id the next accepted generation gets (default "job-1", "job-2", ...).
    void setNextJobId(const std::string& id);
    void script(Route route, ScriptedReply reply);
    void setConfigText(const std::string& text);

    // The token information answered for an account.
    static std::string tokenInfoOf(Account account);

private:
    ScriptedReply answer(const RecordedRequest& request);

    TempFolder folder_;
    TestCertificateAuthority authority_;
    std::string rootsFile_;
    std::unique_ptr<HttpsTestServer> server_;

    // Guards the service state below; the server's connection threads call answer.
    std::mutex mutex_;
    std::map<std::string, Account> accounts_;
    struct Job {
        std::vector<std::string> statuses;
        std::size_t polls = 0;
        std::string payload;
    };
    std::map<std::string, Job> jobs_;
    std::map<Route, std::deque<ScriptedReply>> scripted_;
    std::string nextJobId_;
    int jobCounter_ = 0;
    std::string configText_ = R"({"models":{"classic":{"models":["m1"]}}})";
};

// The result payload of a job: Base64 of gzip of the tar of the entries.
std::string resultPayload(const std::vector<TarEntry>& entries);

// Makes the process's service settings point at a test service for a scope.
class ScopedServiceSettings {
public:
    explicit ScopedServiceSettings(const AIServiceSettings& settings);
    ~ScopedServiceSettings();
    ScopedServiceSettings(const ScopedServiceSettings&) = delete;
    ScopedServiceSettings& operator=(const ScopedServiceSettings&) = delete;

private:
    AIServiceSettings saved_;
};

} // namespace orvik::test
