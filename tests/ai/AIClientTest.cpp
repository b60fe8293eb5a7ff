/*
 * Runs the AI client against a local fake HTTPS service and checks both ends: the requests the
 * service recorded and the AIResponse the callbacks received. A test sets up an account or a
 * scripted reply, queues calls, then ticks: one tick starts a request and a later one collects its
 * reply. A refused ID is answered at once, without a tick. Exchanges run beside the test thread,
 * so tests wait on the server or on the shared list, and sleep briefly where they must show that
 * no request came.
 */
#include "ai/AIClientFixture.h"

#include "ai/AILocalTime.h"
#include "ai/AIParams.h"
#include "platform/kit/HttpEngine.h"

#include <gtest/gtest.h>

#include <future>
#include <set>
#include <thread>

namespace orvik::test {

namespace {

using namespace std::chrono_literals;

// Mixes letters, digits, a hyphen and an underscore, so the tests that use it also show that these
// characters pass the ID check.
constexpr char kAccount[] = "acct-7_X";

// Leaves status and payload unset: whatever a test later finds in them came from the reply, while
// the account, task and folder must have been carried over from the request.
AITaskState taskState(const std::string& accountId, const std::string& taskId) {
    AITaskState state;
    state.accountId = accountId;
    state.taskId = taskId;
    // With 0 as second argument the path prints with the ":w:" prefix, so the tests expect
    // ":w:AI/Run1".
    state.folder = WorkspacePath("AI/Run1", 0);
    return state;
}

// The values are picked for the body comparison: the quotes in timbre need JSON escaping, and
// weight has more digits than the six significant ones that are written, so 33.333333 becomes
// 33.3333.
AIParams sampleParams() {
    AIParams params;
    params.outputFolder = WorkspacePath("AI/Run1", 0);
    params.net = "classic";
    params.model = "m1";
    params.corrector = "soft";
    params.presetCount = 12;
    params.seed0 = 1;
    params.seed1 = 22;
    params.seed2 = 133;
    params.seed3 = 255;
    params.mode = "pad";
    params.timbre = "warm \"dark\"";
    params.weight = 33.333333;
    return params;
}

using Route = FakeAIService::Route;

} // namespace

using AIClientTest = AIClientFixture;

// A request with start delay d is started on the (d + 1)-th tick after it was enqueued.
TEST_F(AIClientTest, RequestsStartAfterTheirDelayInTicks) {
    service.addAccount(kAccount, FakeAIService::Account::Active);
    // Queued first but due on tick 101, while the token request below is due on tick 1. The server
    // must therefore see them in the opposite order to the calls.
    client.requestConfig(kAccount, capture(), 100);
    client.requestTokenInfo(kAccount, capture());
    EXPECT_EQ(service.server().requestCount(), 0u);
    client.notify(nullptr, AI::kTimerMessage);
    // The request travels on another thread, so the count can't be read right after the tick.
    ASSERT_TRUE(service.server().waitForRequests(1));
    // Ticks 2 to 100 bring the total to 100, one short of the 101 that a delay of 100 needs.
    for (int tick = 2; tick <= 100; ++tick)
        client.notify(nullptr, AI::kTimerMessage);
    // Gives a request that started too early time to reach the server; without the pause the count
    // could still be 1 by luck.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(service.server().requestCount(), 1u);
    client.notify(nullptr, AI::kTimerMessage);
    ASSERT_TRUE(service.server().waitForRequests(2));
    EXPECT_EQ(service.server().requests()[0].path, std::string("/api/v1/token/") + kAccount);
    EXPECT_EQ(service.server().requests()[1].path, std::string("/api/v1/token/") + kAccount + "/config");
}

TEST_F(AIClientTest, OtherNotificationsAreIgnored) {
    service.addAccount(kAccount, FakeAIService::Account::Active);
    client.requestTokenInfo(kAccount, capture());
    // An unknown text and a null message must both leave the queue alone. With the token request
    // waiting, a single accepted tick here would send it.
    EXPECT_EQ(client.notify(nullptr, "something else"), AI::kMessageNotified);
    client.notify(nullptr, nullptr);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(service.server().requestCount(), 0u);
}

// Two replies that finished by the same tick are collected on two ticks, in list order.
TEST_F(AIClientTest, OneReplyIsCollectedPerTickInListOrder) {
    service.addAccount(kAccount, FakeAIService::Account::Active);
    service.setConfigText("{\"n\":1}");
    // Delay 0 lets both requests start on the same tick, and being queued first puts the config
    // request ahead in the list.
    client.requestConfig(kAccount, capture(), 0);
    client.requestTokenInfo(kAccount, capture());
    client.notify(nullptr, AI::kTimerMessage);
    ASSERT_TRUE(service.server().waitForAnswers(2));
    std::this_thread::sleep_for(800ms); // the kit's worker reads both answers meanwhile
    client.notify(nullptr, AI::kTimerMessage);
    // Both answers are in by now, so a count of 1 shows that the tick stops after one reply
    // instead of emptying the list.
    ASSERT_EQ(replies->size(), 1u);
    EXPECT_EQ((*replies)[0].kind, AIRequestConfig);
    client.notify(nullptr, AI::kTimerMessage);
    ASSERT_EQ(replies->size(), 2u);
    EXPECT_EQ((*replies)[1].kind, AIRequestTokenInfo);
}

// What the client reads from each kind of reply.
struct ReplyCase {
    // Becomes the suffix of the test name, so it must be unique in the table and hold only
    // characters GoogleTest accepts there.
    const char* name;
    // Chooses two things at once: the service route that gets the scripted reply and the client
    // call that reaches it.
    Route route;
    ScriptedReply reply;
    // Runs on the test thread after the reply has been collected, and sees a reference into the
    // shared list.
    std::function<void(const AIResponse&)> check;
};

class AIReplyReadingTest : public AIClientFixture, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(AIReplyReadingTest, FillsTheResponse) {
    const ReplyCase& c = GetParam();
    // Must come before the ticks below, since the service needs the reply in place when the
    // request arrives. No account is added here; the script alone decides the answer.
    service.script(c.route, c.reply);
    switch (c.route) {
    case Route::Generate:
        client.submitGeneration(kAccount, "W", "P", sampleParams(), capture());
        break;
    case Route::Token:
        client.requestTokenInfo(kAccount, capture());
        break;
    case Route::Config:
        client.requestConfig(kAccount, capture(), 0);
        break;
    case Route::Job:
        client.requestTaskState(taskState(kAccount, "job-3"), capture(), 0);
        break;
    }
    ASSERT_TRUE(waitForReplies(1));
    c.check(replies->front());
}

// One row per reply shape. To cover a new shape, add a row; a new route also needs a case in the
// switch above, or no request is sent and the wait runs into its timeout.
const ReplyCase kReplyCases[] = {
    {"SubmitAccepted", Route::Generate,
     {200, R"({"id":"job-7","token_info":{"status":"active","presets_left":"180","presets_left_today":3}})"},
     [](const AIResponse& r) {
         EXPECT_EQ(r.status, 200);
         EXPECT_EQ(r.tag, kAccount);
         EXPECT_EQ(r.jobId, "job-7");
         EXPECT_EQ(r.folder.toText(), ":w:AI/Run1");
         EXPECT_EQ(r.tokenInfo.status, "active");
         // Counts may arrive as text or as numbers: "180" and 3 both end up as integers. The pause
         // field is missing from this reply and stays at -1, which marks an unknown count.
         EXPECT_EQ(r.tokenInfo.presetsLeft, 180);
         EXPECT_EQ(r.tokenInfo.presetsLeftToday, 3);
         EXPECT_EQ(r.tokenInfo.pauseUntilGeneration, -1);
         EXPECT_TRUE(r.serviceCode.empty());
     }},
    {"SubmitNumericId", Route::Generate, {200, R"({"id":42})"},
     [](const AIResponse& r) {
         // A numeric ID is turned into text. With no token_info in the reply the status falls back
         // to "Not available".
         EXPECT_EQ(r.jobId, "42");
         EXPECT_EQ(r.tokenInfo.status, "Not available");
     }},
    {"SubmitNullId", Route::Generate, {200, R"({"id":null})"},
     [](const AIResponse& r) {
         // A null ID means that no job was created, so the folder is left empty as well, although
         // the request named AI/Run1.
         EXPECT_TRUE(r.jobId.empty());
         EXPECT_EQ(r.folder.toText(), ":w:");
     }},
    {"SubmitLimitEndsInLetter", Route::Generate, {429, R"({"code":"limit","message":"No presets are left"})"},
     [](const AIResponse& r) {
         EXPECT_EQ(r.serviceCode, "limit");
         // The text gets a heading line, and a full stop because it ends in a letter. The next row
         // ends in "!" and gets no extra mark.
         EXPECT_EQ(r.serviceMessage, "*** ATTENTION ***\nNo presets are left.");
     }},
    {"SubmitMessageKeepsItsMark", Route::Generate, {401, R"({"code":"expired","message":"Expired!"})"},
     [](const AIResponse& r) { EXPECT_EQ(r.serviceMessage, "*** ATTENTION ***\nExpired!"); }},
    {"SubmitEmptyMessage", Route::Generate, {429, R"({"code":"waiting","message":""})"},
     [](const AIResponse& r) {
         EXPECT_EQ(r.serviceCode, "waiting");
         // No heading is put before an empty message, so a caller can still test for emptiness.
         // The code is read all the same.
         EXPECT_EQ(r.serviceMessage, "");
     }},
    {"SubmitForbiddenReadsNoMessage", Route::Generate, {403, R"({"code":"blocked","message":"Blocked"})"},
     [](const AIResponse& r) {
         EXPECT_EQ(r.status, 403);
         // The body has the same form as in the 401 and 429 rows, but for 403 neither code nor
         // message is taken from it.
         EXPECT_TRUE(r.serviceCode.empty());
         EXPECT_TRUE(r.serviceMessage.empty());
     }},
    {"TokenNotJson", Route::Token, {200, "Service down", "text/plain"},
     [](const AIResponse& r) {
         // Text that can't be parsed is still kept in raw, while the parsed fields hold their
         // defaults.
         EXPECT_EQ(r.tokenInfo.raw, "Service down");
         EXPECT_EQ(r.tokenInfo.status, "Not available");
         EXPECT_EQ(r.tokenInfo.presetsLeft, -1);
         EXPECT_EQ(r.tokenInfo.expirationDate, "");
     }},
    {"TokenCounts", Route::Token,
     {200, R"({"status":"active","presets_left":"","presets_left_today":null,"pause_until_generation":"12"})"},
     [](const AIResponse& r) {
         // Empty text and null differ: "" counts as 0, null as unknown (-1), and "12" is read as
         // 12.
         EXPECT_EQ(r.tokenInfo.presetsLeft, 0);
         EXPECT_EQ(r.tokenInfo.presetsLeftToday, -1);
         EXPECT_EQ(r.tokenInfo.pauseUntilGeneration, 12);
         EXPECT_EQ(r.tokenInfo.raw,
                   R"({"status":"active","presets_left":"","presets_left_today":null,"pause_until_generation":"12"})");
     }},
    {"ConfigKeptWhole", Route::Config, {200, "not even JSON", "text/plain"},
     [](const AIResponse& r) { EXPECT_EQ(r.configText, "not even JSON"); }},
    {"JobState", Route::Job, {200, R"({"status":"in_progress","base64Data":"QUJD"})"},
     [](const AIResponse& r) {
         EXPECT_EQ(r.taskState.status, "in_progress");
         // The payload is handed on as the base64 text it came in; decoding is not done at this
         // stage. Account, task and folder are not in the reply and come from the request.
         EXPECT_EQ(r.taskState.payload, "QUJD");
         EXPECT_EQ(r.taskState.accountId, kAccount);
         EXPECT_EQ(r.taskState.taskId, "job-3");
         EXPECT_EQ(r.taskState.folder.toText(), ":w:AI/Run1");
     }},
    {"JobNotJson", Route::Job, {502, "<html>Bad gateway</html>", "text/html"},
     [](const AIResponse& r) {
         // The HTTP status survives even though the HTML body gives no job state, so a caller can
         // tell a gateway error from a job that has a status.
         EXPECT_EQ(r.status, 502);
         EXPECT_TRUE(r.taskState.status.empty());
         EXPECT_EQ(r.taskState.taskId, "job-3");
     }},
    {"NoContent", Route::Job, {204, ""},
     [](const AIResponse& r) {
         EXPECT_EQ(r.status, 204);
         // An empty 204 is still an answer. noReply() must not be decided by whether the body is
         // empty.
         EXPECT_FALSE(r.noReply());
     }},
    {"ConnectionDroppedWithoutAnswer", Route::Job, ScriptedReply(200).dropped(),
     [](const AIResponse& r) {
         EXPECT_EQ(r.status, 0);
         // Both numbers are 0 here: the connection was made, so there is no connection failure to
         // report, but no status came either. The task state is still filled, which lets the
         // caller know which job to ask about again.
         EXPECT_EQ(r.transportError, 0);
         EXPECT_TRUE(r.noReply());
         EXPECT_TRUE(r.tag.empty());
         EXPECT_EQ(r.taskState.taskId, "job-3");
     }},
};

INSTANTIATE_TEST_SUITE_P(Replies, AIReplyReadingTest, ::testing::ValuesIn(kReplyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The generation request: method, path, headers and the body byte for byte.
TEST_F(AIClientTest, SubmitPostsTheBodyInItsOrder) {
    service.addAccount(kAccount, FakeAIService::Account::Active);
    client.submitGeneration(kAccount, "WSHASH", "PLUGHASH", sampleParams(), capture());
    ASSERT_TRUE(waitForReplies(1));
    const RecordedRequest request = service.server().requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, std::string("/api/v1/token/") + kAccount + "/generate");
    EXPECT_EQ(request.headers.at("content-type"), "application/json");
    EXPECT_EQ(request.headers.at("cache-control"), "no-cache, no-store");
    // Asked from the client because the hash depends on the user running the test and can't be a
    // fixed text.
    const std::string lic = client.identityHash();
    // Compared as text and not as parsed JSON, because the order of the keys and the way numbers
    // are written are part of what is checked.
    EXPECT_EQ(request.body, R"({"filename":"","version":"1.0","net":"classic","model":"m1","corrector":"soft",)"
                            R"("presetCount":12,"seed0":1,"seed1":22,"seed2":133,"seed3":255,"mode":"pad",)"
                            R"("timbre":"warm \"dark\"","weight":33.3333,"workspace_hash":"WSHASH",)"
                            R"("plug_hash":"PLUGHASH","lic_hash":")"
                                + lic + R"("})");
}

TEST_F(AIClientTest, WeightIsWrittenInItsShortestForm) {
    service.addAccount(kAccount, FakeAIService::Account::Active);
    // Six significant digits and no trailing zeros: 100.0 gives 100, 12.3456789 gives 12.3457.
    for (double weight : {100.0, 50.0, 12.3456789, 0.5}) {
        AIParams params = sampleParams();
        params.weight = weight;
        client.submitGeneration(kAccount, "W", "P", params, capture());
    }
    ASSERT_TRUE(waitForReplies(4));
    // The four exchanges run side by side, so they may arrive in any order.
    std::multiset<std::string> weights;
    // Cuts from the key to the next comma. That works because weight is not the last field of the
    // body; moved to the end, it would have no comma after it.
    for (const RecordedRequest& request : service.server().requests()) {
        const std::size_t at = request.body.find("\"weight\":");
        ASSERT_NE(at, std::string::npos);
        weights.insert(request.body.substr(at, request.body.find(',', at) - at));
    }
    EXPECT_EQ(weights, (std::multiset<std::string> {"\"weight\":100", "\"weight\":50", "\"weight\":12.3457",
                                                     "\"weight\":0.5"}));
}

// The job path carries the local time as its only query; the identity hash travels in
// no path, and the other paths carry no query.
TEST_F(AIClientTest, PathsAndTheTimeValue) {
    service.addAccount(kAccount, FakeAIService::Account::Active);
    service.planJob("job-3", {"scheduled"}, "");
    int64_t now = 1700000000;
    // Captures now by reference, so changing the variable below moves the client's clock.
    client.setClock([&] { return now; });
    client.requestTaskState(taskState(kAccount, "job-3"), capture(), 0);
    // The first job request must be finished before the clock moves, or its path could carry the
    // later time.
    ASSERT_TRUE(waitForReplies(1));
    now += 20;
    client.requestTaskState(taskState(kAccount, "job-3"), capture(), 0);
    client.requestTokenInfo(kAccount, capture());
    client.requestConfig(kAccount, capture(), 0);
    ASSERT_TRUE(waitForReplies(4));
    auto requests = service.server().requests();
    // The last three requests run side by side and arrive in no fixed order. Sorted by target, the
    // bare token path comes first as the prefix of the others, then /config, then the two job
    // paths, whose times have equal length and so sort by value.
    std::sort(requests.begin(), requests.end(),
              [](const RecordedRequest& a, const RecordedRequest& b) { return a.target < b.target; });
    const std::string base = std::string("/api/v1/token/") + kAccount;
    EXPECT_EQ(requests[0].target, base);
    EXPECT_EQ(requests[1].target, base + "/config");
    // The query holds local time, not UTC: the clock value goes through localUnixTime() before it
    // is written.
    EXPECT_EQ(requests[2].target, base + "/job/job-3?t=" + std::to_string(localUnixTime(1700000000)));
    EXPECT_EQ(requests[3].target, base + "/job/job-3?t=" + std::to_string(localUnixTime(1700000020)));
    const std::string hash = client.identityHash();
    for (const RecordedRequest& request : requests) {
        EXPECT_EQ(request.target.find(hash), std::string::npos);
        EXPECT_EQ(request.headers.at("cache-control"), "no-cache, no-store");
    }
}

// IDs that would change a request path are never sent; the callback hears why.
TEST_F(AIClientTest, IdsOutsideThePatternAreRefused) {
    // One character over the limit; the checks at the end of the test show that exactly
    // kMaxIdLength characters still pass.
    const std::string tooLong(AI::kMaxIdLength + 1, 'a');
    for (const std::string& id : {std::string("a/b"), std::string("../x"), std::string("a b"), std::string("x?t=1"),
                                   std::string("id%2F"), tooLong}) {
        client.requestTokenInfo(id, capture());
        client.requestConfig(id, capture(), 0);
        client.submitGeneration(id, "W", "P", sampleParams(), capture());
        client.requestTaskState(taskState(id, "job-1"), capture(), 0);
    }
    for (const std::string& job : {std::string(""), std::string("../../x"), std::string("a#b")})
        client.requestTaskState(taskState(kAccount, job), capture(), 0);
    // Six account IDs times four calls give 24, and three job IDs make 27. No tick has run yet, so
    // the refusals were delivered inside the calls themselves.
    ASSERT_EQ(replies->size(), 27u);
    for (const AIResponse& r : *replies) {
        EXPECT_FALSE(r.refusal.empty());
        // The refusal text must not repeat the path pieces of a refused ID.
        EXPECT_EQ(r.refusal.find("../"), std::string::npos);
    }
    // Ticks would start anything that had been queued in spite of the refusal.
    for (int i = 0; i < 5; ++i)
        client.notify(nullptr, AI::kTimerMessage);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(service.server().requestCount(), 0u);
    EXPECT_TRUE(AI::isValidServiceId(std::string(AI::kMaxIdLength, 'z')));
    // An empty account ID passes the pattern, while an empty job ID does not.
    EXPECT_TRUE(AI::isValidServiceId(""));
    EXPECT_FALSE(AI::isValidJobId(""));
}

// No reply: a port where nothing listens, and a reply slower than the read time-out.
TEST_F(AIClientTest, NoReplyCarriesTheConnectionFailure) {
    AIServiceSettings settings = service.settings();
    settings.baseAddress = "https://127.0.0.1:" + std::to_string(HttpsTestServer::closedPort()) + "/api/v1/token/";
    // The client already exists at this point, so the change takes effect only because settings
    // are read after construction. The other tests that change settings rely on this too.
    setAIServiceSettings(settings);
    client.requestTaskState(taskState(kAccount, "job-9"), capture(), 0);
    ASSERT_TRUE(waitForReplies(1));
    const AIResponse& r = replies->front();
    EXPECT_EQ(r.status, 0);
    // A refused connection is reported with its own code, unlike a dropped or late answer, where
    // transportError stays 0.
    EXPECT_EQ(r.transportError, kit::connectFail::kRejected);
    EXPECT_EQ(r.taskState.accountId, kAccount);
    EXPECT_EQ(r.taskState.taskId, "job-9");
    EXPECT_EQ(r.taskState.folder.toText(), ":w:AI/Run1");
}

TEST_F(AIClientTest, SlowReplyTimesOut) {
    AIServiceSettings settings = service.settings();
    settings.readTimeoutSeconds = 1;
    setAIServiceSettings(settings);
    // The answer comes after 4 s and the read limit is 1 s. The 3.5 s bound below lies between
    // them, so it fails if the client waits for the answer.
    service.script(Route::Token, ScriptedReply(200, "{}").withDelay(4000ms));
    const auto started = std::chrono::steady_clock::now();
    client.requestTokenInfo(kAccount, capture());
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3500ms);
    EXPECT_TRUE(replies->front().noReply());
    EXPECT_EQ(replies->front().transportError, 0);
}

// Certificates the client must refuse: another authority, another host name, expired.
TEST_F(AIClientTest, UntrustedCertificatesAreRefused) {
    TestCertificateAuthority stranger("Stranger Root");
    // Each certificate breaks a single condition and is right otherwise, so a failure points at
    // one check: the first has the proper host but a foreign authority, the second the proper
    // authority but a foreign host.
    const TestCertificate certificates[] = {
        stranger.issue({"127.0.0.1"}),
        service.authority().issue({"service.example"}),
        service.authority().issue({"127.0.0.1"}, true),
    };
    for (const TestCertificate& certificate : certificates) {
        HttpsTestServer other(certificate, [](const RecordedRequest&) { return ScriptedReply {200, "{}"}; }, 4);
        AIServiceSettings settings = service.settings();
        settings.baseAddress = other.origin() + "/api/v1/token/";
        setAIServiceSettings(settings);
        // Without this the reply of the previous round would satisfy waitForReplies(1) at once and
        // be checked a second time.
        replies->clear();
        client.requestTokenInfo(kAccount, capture());
        ASSERT_TRUE(waitForReplies(1));
        EXPECT_EQ(replies->front().status, 0);
        EXPECT_EQ(replies->front().transportError, kit::connectFail::kCertificateRefused);
        // The handshake ends before any HTTP is sent, so the account ID in the path never reaches
        // this server.
        EXPECT_EQ(other.requestCount(), 0u);
    }
}

// Only https: an address of another scheme creates no call, so nothing is sent.
TEST_F(AIClientTest, PlainHttpAddressSendsNothing) {
    AIServiceSettings settings = service.settings();
    settings.baseAddress = "http://127.0.0.1:" + std::to_string(service.server().port()) + "/api/v1/token/";
    setAIServiceSettings(settings);
    client.requestTokenInfo(kAccount, capture());
    // The callback stays silent in this case, unlike for a refused ID, so there is no reply to
    // wait for and a fixed number of ticks is used.
    for (int i = 0; i < 20; ++i)
        client.notify(nullptr, AI::kTimerMessage);
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(replies->empty());
    EXPECT_EQ(service.server().requestCount(), 0u);
}

// A redirect to plain http is not followed.
TEST_F(AIClientTest, RedirectsStayOnHttps) {
    service.script(Route::Token, ScriptedReply(302, "", "text/plain").withHeader("Location", "http://127.0.0.1:1/x"));
    client.requestTokenInfo(kAccount, capture());
    ASSERT_TRUE(waitForReplies(1));
    // The 302 is not passed on as a status; the caller sees it as no reply.
    EXPECT_TRUE(replies->front().noReply());
    EXPECT_EQ(service.server().requestCount(), 1u);
}

// Destroying the client with requests running calls no callback and waits for nothing.
TEST_F(AIClientTest, DestructionDropsPendingRequests) {
    // Long enough that the request is still running when the inner scope ends.
    service.script(Route::Token, ScriptedReply(200, "{}").withDelay(3000ms));
    {
        // A client of its own in an inner scope, so that its destructor runs before the list is
        // checked. The fixture's client would live until the test is over.
        AI other;
        other.setExternalTick(true);
        other.requestTokenInfo(kAccount, capture());
        other.notify(nullptr, AI::kTimerMessage);
        ASSERT_TRUE(service.server().waitForRequests(1));
    }
    EXPECT_TRUE(replies->empty());
}

// Without an editor the client's own poll thread runs the tick.
TEST_F(AIClientTest, PollThreadTicksWithoutAnEditor) {
    service.addAccount(kAccount, FakeAIService::Account::Active);
    // The reply arrives on the poll thread; the test reads it once the thread let go of it.
    struct Latch : AICallBack {
        // Not owned. The promise must outlive the client, and onResult() may run only once, since
        // a second set_value() throws.
        std::promise<std::string>* status;
        explicit Latch(std::promise<std::string>* s) : status(s) {}
        void onResult(const AIResponse& r) override { status->set_value(r.tokenInfo.status); }
    };
    // Declared before the client: locals are destroyed in reverse order, so the client is gone
    // before the promise its callback points to.
    std::promise<std::string> status;
    std::future<std::string> arrived = status.get_future();
    // setExternalTick() is not called here, which leaves the ticking to the client.
    AI own;
    own.requestTokenInfo(kAccount, std::make_unique<Latch>(&status));
    // The limit turns a missing reply into a failed test; a plain get() would block forever.
    ASSERT_EQ(arrived.wait_for(8s), std::future_status::ready);
    EXPECT_EQ(arrived.get(), "active");
}

} // namespace orvik::test
