/*
 * Hands ready-made responses straight to the AI callbacks and compares the lines their bus events
 * leave in the log; no client or service is involved. In the table test each row holds a callback
 * factory, a response and the expected lines, and small helpers build the response by changing one
 * aspect of a common base. The configuration test also uses a real Config, because there the
 * stored settings matter as much as the events. The logs are read directly after onResult, so
 * everything must be posted before it returns.
 */
#include "ai/AICallBacks.h"

#include "ai/AIEventLog.h"
#include "ai/AIParams.h"
#include "core/Config.h"
#include "core/events/AIEvents.h"
#include "core/events/EventBus.h"
#include "platform/kit/FileSystem.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvik::test {

namespace {

// Strings rather than the bare constants, so that rows can join them to literals with +. They must
// stay above kCases, which reads them during its own initialisation.
const std::string M0 = aiText::kNoConnection;
const std::string M1 = aiText::kNoServiceConnection;
const std::string M2 = aiText::kInvalidId;
const std::string M3 = aiText::kServiceUnavailable;
const std::string M4 = aiText::kServiceError;
const std::string M5 = aiText::kTemporarilyUnavailable;

// A response as the client would build it; only what a row sets differs.
AIResponse response(AIRequestKind kind, int32_t status, int32_t transportError = 0) {
    AIResponse r;
    r.kind = kind;
    r.status = status;
    r.transportError = transportError;
    // Status 0 stands for no answer, and then the tag stays empty.
    r.tag = status != 0 ? "acct" : "";
    r.taskState.accountId = "acct";
    r.taskState.taskId = "job-1";
    r.taskState.folder = WorkspacePath("AI/Run1", 0);
    return r;
}

struct CallbackCase {
    const char* name;
    // A factory, because the bus a callback posts to is created inside the test.
    std::function<std::unique_ptr<AICallBack>(IEventBus*)> make;
    AIResponse response;
    std::vector<std::string> events;
};

// The case's name is all a test listing needs; without this, GoogleTest prints the
// case's bytes, which differ from run to run.
void PrintTo(const CallbackCase& c, std::ostream* os) { *os << c.name; }

class AICallBackEventsTest : public ::testing::TestWithParam<CallbackCase> {};

TEST_P(AICallBackEventsTest, PostsItsSequence) {
    EventBus bus;
    AIEventLog log(bus);
    GetParam().make(&bus)->onResult(GetParam().response);
    EXPECT_EQ(log.lines, GetParam().events);
}

std::unique_ptr<AICallBack> tokenCallBack(IEventBus* bus, bool dialog) {
    return std::make_unique<AITokenInfoCallBack>(bus, dialog);
}
auto tokenEvent = [](IEventBus* bus) { return tokenCallBack(bus, false); };
auto tokenDialog = [](IEventBus* bus) { return tokenCallBack(bus, true); };
auto taskCallBack = [](IEventBus* bus) -> std::unique_ptr<AICallBack> {
    return std::make_unique<AITaskStateCallBack>(bus, nullptr);
};
auto submitCallBack = [](IEventBus* bus) -> std::unique_ptr<AICallBack> { return std::make_unique<AISubmitCallBack>(bus); };

// These helpers take the response by value and return the changed copy, so they nest:
// SubmitAccepted wraps response() in withJob() and that in withTokenStatus().
AIResponse withTokenStatus(AIResponse r, const char* status) {
    r.tokenInfo.status = status;
    return r;
}

// The payload is optional: the "finished" row leaves it empty and still expects a done result, as
// "success" with a payload does.
AIResponse withJobStatus(AIResponse r, const char* status, const char* payload = "") {
    r.taskState.status = status;
    r.taskState.payload = payload;
    return r;
}

// Sets the id and folder of a new job, which are separate from those in taskState. SubmitWithoutId
// leaves this out: it still has job-1 in taskState and expects an error, so the callback must not
// fall back on that id.
AIResponse withJob(AIResponse r, const char* jobId) {
    r.jobId = jobId;
    r.folder = WorkspacePath("AI/Run1", 0);
    return r;
}

// The service's text is expected word for word in the 429 and 401 rows, even when it is empty, as
// in SubmitExpired.
AIResponse withMessage(AIResponse r, const char* message) {
    r.serviceMessage = message;
    return r;
}

// Status and transport error are both 0, as for a reply that never came; the refusal text alone
// sets it apart. TokenReadTimeout therefore expects M1, while TokenRefused expects its own text.
AIResponse refused(AIRequestKind kind, const char* text) {
    AIResponse r = response(kind, 0);
    r.refusal = text;
    return r;
}

// Each row adds the last field: 100 after an accepted submission, 200 while the job is scheduled
// or in progress, 400 after a 503 or a 400 answer.
const std::string kPoll = "Poll(acct|job-1|:w:AI/Run1|";

// The same response can mean different things per kind. Transport error 7 gives code -7 for
// account information but 0 for a job poll. A 503 ends an account request with an error, yet makes
// a job poll go on. 404 and 410 end a job with two events, the error and then a canceled result.
// Job statuses must match exactly: "Success" is as unknown as "failed". Without a reply, or after
// 204 or 302, a poll gives an error and neither another poll nor a result.
const CallbackCase kCases[] = {
    // Account information, as an event or as a dialog.
    {"TokenRejectedConnection", tokenEvent, response(AIRequestTokenInfo, 0, 7), {"Error(-7|" + M1 + "|-)"}},
    {"TokenRejectedConnectionDialog", tokenDialog, response(AIRequestTokenInfo, 0, 7),
     {"Dialog(24|Tolvar AI connection error|" + M1 + ")"}},
    {"TokenReadTimeout", tokenEvent, response(AIRequestTokenInfo, 0, 0), {"Error(0|" + M1 + "|-)"}},
    {"TokenAnswered", tokenEvent, withTokenStatus(response(AIRequestTokenInfo, 200), "active"),
     {"Account(200|active|silent)"}},
    {"TokenAnsweredDialog", tokenDialog, withTokenStatus(response(AIRequestTokenInfo, 200), "expired"),
     {"Account(200|expired|shown)"}},
    {"TokenUnknownId", tokenEvent, response(AIRequestTokenInfo, 401), {"Error(0|" + M2 + "|-)"}},
    {"TokenUnknownIdDialog", tokenDialog, response(AIRequestTokenInfo, 401), {"Dialog(24|Tolvar AI error|" + M2 + ")"}},
    {"TokenServerError", tokenEvent, response(AIRequestTokenInfo, 503), {"Error(0|" + M3 + "|-)"}},
    {"TokenForbidden", tokenEvent, response(AIRequestTokenInfo, 403), {"Error(0|" + M3 + "|-)"}},
    {"TokenRefused", tokenEvent, refused(AIRequestTokenInfo, "Bad ID."), {"Error(0|Bad ID.|-)"}},

    // Job polls.
    {"JobScheduled", taskCallBack, withJobStatus(response(AIRequestTaskState, 200), "scheduled"), {kPoll + "200)"}},
    {"JobInProgress", taskCallBack, withJobStatus(response(AIRequestTaskState, 200), "in_progress"), {kPoll + "200)"}},
    {"JobSuccess", taskCallBack, withJobStatus(response(AIRequestTaskState, 200), "success", "QUJD"),
     {"Result(job-1|:w:AI/Run1|done)"}},
    {"JobFinished", taskCallBack, withJobStatus(response(AIRequestTaskState, 200), "finished"),
     {"Result(job-1|:w:AI/Run1|done)"}},
    {"JobCanceled", taskCallBack, withJobStatus(response(AIRequestTaskState, 200), "canceled"),
     {"Result(job-1|:w:AI/Run1|canceled)"}},
    {"JobStatusUnknown", taskCallBack, withJobStatus(response(AIRequestTaskState, 200), "failed"),
     {"Error(0|" + M4 + "|-)"}},
    {"JobStatusInAnotherCase", taskCallBack, withJobStatus(response(AIRequestTaskState, 200), "Success"),
     {"Error(0|" + M4 + "|-)"}},
    {"JobServerError", taskCallBack, response(AIRequestTaskState, 503), {kPoll + "400)"}},
    {"JobBadRequest", taskCallBack, response(AIRequestTaskState, 400), {kPoll + "400)"}},
    {"JobGone", taskCallBack, response(AIRequestTaskState, 404),
     {"Error(0|" + std::string(aiText::kJobGone) + "|-)", "Result(job-1|:w:AI/Run1|canceled)"}},
    {"JobGoneForGood", taskCallBack, response(AIRequestTaskState, 410),
     {"Error(0|" + std::string(aiText::kJobGone) + "|-)", "Result(job-1|:w:AI/Run1|canceled)"}},
    {"JobNoContent", taskCallBack, response(AIRequestTaskState, 204), {"Error(0|" + M4 + "|-)"}},
    {"JobRedirectNotFollowed", taskCallBack, response(AIRequestTaskState, 302), {"Error(0|" + M4 + "|-)"}},
    {"JobAnswerWithoutStatus", taskCallBack, withJobStatus(response(AIRequestTaskState, 200), ""),
     {"Error(0|" + M4 + "|-)"}},
    {"JobNoReply", taskCallBack, response(AIRequestTaskState, 0), {"Error(0|" + M0 + "|-)"}},
    {"JobRejectedConnection", taskCallBack, response(AIRequestTaskState, 0, 7), {"Error(0|" + M0 + "|-)"}},
    {"JobRefused", taskCallBack, refused(AIRequestTaskState, "Bad job."), {"Error(0|Bad job.|-)"}},

    // Generation requests.
    {"SubmitAccepted", submitCallBack, withTokenStatus(withJob(response(AIRequestSubmit, 200), "job-1"), "active"),
     {"Pending(:w:AI/Run1)", "Save(job-1|:w:AI/Run1)", kPoll + "100)", "Submitted(0)", "Account(200|active|shown)"}},
    {"SubmitWithoutId", submitCallBack, response(AIRequestSubmit, 200), {"Error(200|" + M4 + "|-)"}},
    {"SubmitUnusableId", submitCallBack, withJob(response(AIRequestSubmit, 200), "../../etc"),
     {"Error(200|" + M4 + "|-)"}},
    {"SubmitLimit", submitCallBack, withMessage(response(AIRequestSubmit, 429), "*** ATTENTION ***\nNo presets."),
     {"Error(429|*** ATTENTION ***\nNo presets.|Request failed)"}},
    {"SubmitExpired", submitCallBack, withMessage(response(AIRequestSubmit, 401), ""), {"Error(401||Request failed)"}},
    {"SubmitNotFound", submitCallBack, response(AIRequestSubmit, 404), {"Error(404|" + M4 + "|-)"}},
    {"SubmitForbidden", submitCallBack, response(AIRequestSubmit, 403), {"Error(403|" + M4 + "|-)"}},
    {"SubmitServerError", submitCallBack, response(AIRequestSubmit, 500), {"Error(500|" + M5 + "|-)"}},
    {"SubmitUnavailable", submitCallBack, response(AIRequestSubmit, 599), {"Error(599|" + M5 + "|-)"}},
    {"SubmitNoContent", submitCallBack, response(AIRequestSubmit, 204), {"Error(204|" + M4 + "|-)"}},
    {"SubmitNoReply", submitCallBack, response(AIRequestSubmit, 0, 2), {"Error(0|" + M0 + "|-)"}},
    {"SubmitRefused", submitCallBack, refused(AIRequestSubmit, "Bad ID."), {"Error(0|Bad ID.|Request failed)"}},
};

INSTANTIATE_TEST_SUITE_P(Callbacks, AICallBackEventsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A poll whose job id is empty only drops that row.
TEST(AITaskStateCallBackTest, EmptyJobIdPostsNothing) {
    EventBus bus;
    AIEventLog log(bus);
    AIResponse r = response(AIRequestTaskState, 200);
    // With its id in place this response would give a done result, so the missing id alone must
    // keep the callback silent.
    r.taskState.taskId.clear();
    r.taskState.status = "success";
    AITaskStateCallBack(&bus, nullptr).onResult(r);
    EXPECT_TRUE(log.lines.empty());
}

// The configuration is stored before the waiting dialog opens. Without it the dialog
// opens all the same, on the settings stored before, and the error follows it.
TEST(AIConfigCallBackTest, StoresTheConfigurationThenOpensTheDialog) {
    // Declared before the Config so that it outlives it.
    ScopedKnownFolders folders;
    Config config;
    const std::string earlier = R"({"ai":{"earlier":{}}})";
    const std::string notKept =
        "Error(0|" + std::string(aiText::kSettingsNotStored) + "|" + aiText::kSettingsTitle + ")";
    struct Case {
        AIResponse response;
        std::vector<std::string> events;
        bool stored;
    };
    AIResponse answered = response(AIRequestConfig, 200);
    answered.configText = R"({"models":{}})";
    // Answers the settings cannot keep: not JSON, a JSON array, and one whose cache file
    // would be larger than the reader takes.
    AIResponse notJson = answered;
    notJson.configText = "<html>maintenance</html>";
    AIResponse array = answered;
    array.configText = "[1, 2]";
    AIResponse huge = answered;
    // Well-formed JSON of 3145729 + 10 = 3145739 bytes, just over 3 MiB, so its size is the only
    // reason to turn it down.
    huge.configText = R"({"pad":")" + std::string(3u * 1024u * 1024u + 1u, 'x') + R"("})";
    const Case cases[] = {
        {answered, {"GenerateDialog"}, true},
        {notJson, {"GenerateDialog", notKept}, false},
        {array, {"GenerateDialog", notKept}, false},
        {huge, {"GenerateDialog", notKept}, false},
        {response(AIRequestConfig, 500), {"GenerateDialog", "Error(0|" + M3 + "|-)"}, false},
        {response(AIRequestConfig, 401), {"GenerateDialog", "Error(0|" + M2 + "|-)"}, false},
        {response(AIRequestConfig, 0, 7), {"GenerateDialog", "Error(-7|" + M1 + "|-)"}, false},
    };
    for (const Case& c : cases) {
        // Puts the earlier settings back each round; without this, the answer stored by the first
        // case would remain for the later ones.
        ASSERT_TRUE(config.writeAISettings(earlier));
        EventBus bus;
        AIEventLog log(bus);
        // The callback takes ownership of the waiting event, so each round needs a new one.
        auto pending = std::make_unique<ShowNNGeneratePresetDialogEvent>(9, AIParams {}, "/lib/", "");
        AIConfigCallBack(&bus, &config, std::move(pending)).onResult(c.response);
        EXPECT_EQ(log.lines, c.events);
        // Nothing the cache held is lost to an answer it cannot keep.
        EXPECT_EQ(config.readAISettings(), c.stored ? R"({"models":{}})" : earlier);
    }

    // A cache file that cannot be written is said so the same way.
    kit::removeFile(config.aiSettingsPath);
    // A folder at the file's path makes writing fail. This comes after the loop because the loop
    // has to write to that same path; the answer is the one stored without trouble above, so the
    // error can come only from the write.
    ASSERT_TRUE(kit::createFolders(config.aiSettingsPath));
    EventBus bus;
    AIEventLog log(bus);
    AIConfigCallBack(&bus, &config, std::make_unique<ShowNNGeneratePresetDialogEvent>(9, AIParams {}, "/lib/", ""))
        .onResult(answered);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(log.lines, (std::vector<std::string> {"GenerateDialog", notKept}));
}

} // namespace

} // namespace orvik::test
