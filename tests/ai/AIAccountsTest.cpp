/*
 * Runs account information and generation requests through the client against a fake service and
 * checks the events that come out on the bus. Each request gets its own bus, log and callback; the
 * client is ticked until the log has a line, then the whole log is compared. One parameterized
 * test covers the account states, and a second one scripts unusable answers to a generation
 * request.
 */
#include "ai/AICallBacks.h"
#include "ai/AIClientFixture.h"
#include "ai/AIEventLog.h"
#include "ai/AIParams.h"
#include "core/events/EventBus.h"

#include <gtest/gtest.h>

namespace orvik::test {

namespace {

using Account = FakeAIService::Account;
using Route = FakeAIService::Route;

const std::string kAttention = "*** ATTENTION ***\n";
// The lines of an accepted request in the order they are posted; accepted() appends the account
// line.
const std::string kAccepted[] = {"Pending(:w:Gen)", "Save(job-1|:w:Gen)", "Poll(acct|job-1|:w:Gen|100)", "Submitted(0)"};

// What the account information and a generation request give, account by account, as
// the events the dialog and the browser receive.
struct AccountCase {
    const char* name;
    std::optional<Account> account; // none: an ID the service does not know
    std::string tokenEvent;
    std::vector<std::string> submitEvents;
};

class AIAccountTest : public AIClientFixture, public ::testing::WithParamInterface<AccountCase> {
protected:
    std::vector<std::string> run(bool submit) {
        EventBus bus;
        AIEventLog log(bus);
        AIParams params;
        params.outputFolder = WorkspacePath("Gen", 0);
        if (submit)
            client.submitGeneration("acct", "W", "P", params, std::make_unique<AISubmitCallBack>(&bus));
        else
            client.requestTokenInfo("acct", std::make_unique<AITokenInfoCallBack>(&bus, false));
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value. The wait ends once there is a line, so a sequence of several must be complete by
        // then.
        EXPECT_TRUE(tickUntil(client, [&] { return !log.lines.empty(); }));
        return log.lines;
    }
};

TEST_P(AIAccountTest, TokenAndSubmitEvents) {
    if (GetParam().account)
        service.addAccount("acct", *GetParam().account);
    // Each run() makes a fresh log, so the account line of this request does not show up in the
    // comparison after it.
    EXPECT_EQ(run(false), std::vector<std::string> {GetParam().tokenEvent});
    EXPECT_EQ(run(true), GetParam().submitEvents);
}

std::vector<std::string> accepted(const char* status) {
    std::vector<std::string> events(std::begin(kAccepted), std::end(kAccepted));
    events.push_back(std::string("Account(200|") + status + "|shown)");
    return events;
}

// Reads kAttention and kAccepted while it is initialised, so it must stay below them. An account
// that is out of presets or has to wait still reports active; only its generation request is
// turned down.
const AccountCase kAccounts[] = {
    {"Active", Account::Active, "Account(200|active|silent)", accepted("active")},
    {"Expired", Account::Expired, "Account(200|expired|silent)",
     {"Error(401|" + kAttention + "Your subscription has expired.|Request failed)"}},
    {"Limit", Account::Limit, "Account(200|active|silent)",
     {"Error(429|" + kAttention + "No presets are left.|Request failed)"}},
    {"DayLimit", Account::DayLimit, "Account(200|active|silent)",
     {"Error(429|" + kAttention + "Daily limit reached!|Request failed)"}},
    {"Waiting", Account::Waiting, "Account(200|active|silent)",
     {"Error(429|" + kAttention + "Please wait 120 seconds.|Request failed)"}},
    {"Blocked", Account::Blocked, "Account(200|blocked|silent)", {"Error(403|" + std::string(aiText::kServiceError) + "|-)"}},
    {"Unknown", std::nullopt, "Error(0|ID is not valid.|-)", {"Error(401|" + kAttention + "Unknown ID.|Request failed)"}},
};

// Row names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Accounts, AIAccountTest, ::testing::ValuesIn(kAccounts),
                         [](const auto& info) { return std::string(info.param.name); });

// Answers the service may script instead of a job id: each ends in one clear error.
TEST_F(AIClientFixture, SubmitFailuresEachGiveOneError) {
    const std::pair<ScriptedReply, std::string> cases[] = {
        {ScriptedReply(200, R"({"token_info":{}})"), "Error(200|" + std::string(aiText::kServiceError) + "|-)"},
        {ScriptedReply(200, R"({"id":""})"), "Error(200|" + std::string(aiText::kServiceError) + "|-)"},
        {ScriptedReply(200, "<html>", "text/html"), "Error(200|" + std::string(aiText::kServiceError) + "|-)"},
        {ScriptedReply(204), "Error(204|" + std::string(aiText::kServiceError) + "|-)"},
        {ScriptedReply(404, "{}"), "Error(404|" + std::string(aiText::kServiceError) + "|-)"},
        {ScriptedReply(503, "down", "text/plain"), "Error(503|" + std::string(aiText::kTemporarilyUnavailable) + "|-)"},
        {ScriptedReply(200).dropped(), "Error(0|" + std::string(aiText::kNoConnection) + "|-)"},
    };
    // The account is active, so that each error comes from the scripted reply and not from the
    // account.
    service.addAccount("acct", Account::Active);
    for (const auto& [reply, event] : cases) {
        // Set before the request goes out, one reply for each round.
        service.script(Route::Generate, reply);
        EventBus bus;
        AIEventLog log(bus);
        AIParams params;
        client.submitGeneration("acct", "W", "P", params, std::make_unique<AISubmitCallBack>(&bus));
        ASSERT_TRUE(tickUntil(client, [&] { return !log.lines.empty(); }));
        EXPECT_EQ(log.lines, std::vector<std::string> {event});
    }
}

} // namespace

} // namespace orvik::test
