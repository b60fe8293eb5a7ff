/*
 * Checks the signed update text, the dot frames and the animated update check against a local
 * HTTPS server. The server's reply is set by answer(), fetched by the check, and turned into texts
 * and button masks that the recorder collects from the bus. Two clocks run side by side: animation
 * time is the number handed to tick, while the request takes real time. A reply held back for 60
 * seconds therefore stays out of a run that spends a few real milliseconds per step. The outcome
 * is shown after at least 16 dot steps.
 */
#include "editor/CheckForUpdateAnimationTarget.h"
#include "editor/DialogTextAnimations.h"
#include "editor/UpdateSignature.h"

#include "core/events/DialogEvents.h"
#include "core/events/EventBus.h"
#include "core/events/IEventProcessor.h"
#include "platform/gui/CView.h"
#include "support/HttpsTestServer.h"
#include "support/TestFolders.h"
#include "ThrowawayKey.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orvik {
namespace {

using namespace std::chrono_literals;
using test::signedText;
using test::signingKey;
using test::ThrowawayKey;

TEST(UpdateSignature, OnlyAStrictlyFormedSignedLineVerifies) {
    const std::string signature = signingKey().sign("1.5.22");
    std::string lowerSignature = signature;
    for (char& c : lowerSignature)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::string& key = signingKey().publicPem;
    struct Case {
        const char* what;
        std::string text;
        bool verifies;
    };
    // The signature has 512 digits, two for each of the 256 bytes a 2048-bit RSA key gives.
    // Dropping one leaves an odd 511; dropping two and adding "zz" keeps 512 but spoils the last
    // pair. The misshapen releases, such as "1.5.x", carry a genuine signature of their own text,
    // so their form alone is what gets them refused.
    const Case cases[] = {
        {"signed", "1.5.22|" + signature, true},
        {"lower-case digits", "1.5.22|" + lowerSignature, true},
        {"closing line break", "1.5.22|" + signature + "\n", true},
        {"closing CR LF", "1.5.22|" + signature + "\r\n", true},
        {"no separator", "1.5.22" + signature, false},
        {"empty", "", false},
        {"other release", "1.5.23|" + signature, false},
        {"blank before the bar", "1.5.22 |" + signature, false},
        {"two line breaks", "1.5.22|" + signature + "\n\n", false},
        {"odd digit count", "1.5.22|" + signature.substr(1), false},
        {"not hexadecimal", "1.5.22|" + signature.substr(2) + "zz", false},
        {"empty signature", "1.5.22|", false},
        {"release with letters", "1.5.x|" + signingKey().sign("1.5.x"), false},
        {"release of five parts", "1.5.2.2.1|" + signingKey().sign("1.5.2.2.1"), false},
        {"empty release", "|" + signingKey().sign(""), false},
    };
    for (const Case& c : cases) {
        const auto release = verifyUpdateText(c.text, key);
        EXPECT_EQ(release.has_value(), c.verifies) << c.what;
        if (c.verifies) {
            EXPECT_EQ(*release, "1.5.22") << c.what;
        }
    }
}

TEST(UpdateSignature, AWeakOrForeignKeyVerifiesNothing) {
    const std::string text = signedText("1.5.22");
    EXPECT_FALSE(verifyUpdateText(text, ""));
    EXPECT_FALSE(verifyUpdateText(text, "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"));
    EXPECT_FALSE(verifyUpdateText(text, ThrowawayKey().publicPem)) << "another key pair";
    // Signed with its own key, so the signature matches and the key size is the reason left to
    // refuse it.
    const ThrowawayKey weak(1024);
    const std::string weakText = "1.5.22|" + weak.sign("1.5.22");
    EXPECT_FALSE(verifyUpdateText(weakText, weak.publicPem)) << "1024-bit keys are refused";
    EXPECT_FALSE(verifyUpdateText(text, ThrowawayKey(0, "EC").publicPem));
    EXPECT_FALSE(verifyUpdateText(text, UpdateSettings::defaults().publicKeyPem)) << "the shipped key";
}

TEST(DialogTextAnimations, DotFramesWrapAfterFrame15) {
    EXPECT_STREQ(dotFrame(0), ".       ");
    EXPECT_STREQ(dotFrame(7), "........");
    EXPECT_STREQ(dotFrame(15), "        ");
    EXPECT_STREQ(dotFrame(16), dotFrame(0));
    // The counter itself does not wrap at 16; dotFrame reduces it. At INT32_MAX it starts again at
    // 0 instead of overflowing, and a negative counter restarts as well.
    EXPECT_EQ(nextDotCounter(15), 16);
    EXPECT_EQ(nextDotCounter(INT32_MAX), 0);
    EXPECT_EQ(nextDotCounter(-3), 0);
}

// What the dialog would receive: text updates (6) and button changes (5).
class DialogRecorder : public IEventProcessor {
public:
    // Stays subscribed until destroyed and keeps a reference to the bus, so it has to be declared
    // after the bus.
    explicit DialogRecorder(EventBus& bus) : bus(bus) {
        bus.subscribe(5, this);
        bus.subscribe(6, this);
    }
    ~DialogRecorder() override { bus.unsubscribeAll(this); }
    int process(IEvent* event) override {
        if (auto* text = dynamic_cast<MessageDialogUpdateTextEvent*>(event))
            texts.push_back(text->text());
        else if (auto* buttons = dynamic_cast<UpdateDialogButtonsEvent*>(event))
            masks.push_back(buttons->buttons());
        return event->getType();
    }
    EventBus& bus;
    std::vector<std::string> texts;
    std::vector<int32_t> masks;
};

TEST(DialogTextAnimations, ReindexingDotsStepEvery500Ms) {
    EventBus bus;
    DialogRecorder recorder(bus);
    vstgui::Animator animator;
    vstgui::CView view(vstgui::CRect(0, 0, 10, 10));
    auto* timing = new CancelableTimingFunction;
    // Fetched before the timing function is handed over, because the animation frees that object
    // while the flag lives on.
    const auto flag = timing->cancelFlag();
    animator.addAnimation(&view, "ReindexingAnimation", new ReindexWorkspaceTextIAnimationTarget(&bus), timing);
    // Positions 0 to 1500 ms: a step once more than 500 ms passed since the last one.
    for (uint64_t t = 1000; t <= 1000 + 6 * 250; t += 250)
        animator.tick(t);
    // The texts come at positions 0, 750 and 1500: at 500 and 1250 exactly 500 ms have passed
    // since the last step, which is not yet more than 500.
    EXPECT_EQ(recorder.texts, (std::vector<std::string> {"Reindexing ...", "Reindexing ..      ",
                                                         "Reindexing ...     "}));
    flag->store(true);
    animator.tick(3000);
    EXPECT_EQ(animator.count(), 0u);
    // The poster may still cancel after the animation freed its timing function.
    CancelableTimingFunction(flag).cancel();
}

class UpdateCheckTest : public ::testing::Test {
protected:
    UpdateCheckTest() {
        roots = (folder.path() / "roots.pem").string();
        authority.writeRootsFile(roots);
        // The handler may run while the test sets a new reply, so both sides lock mutex and the
        // handler returns a copy.
        server = std::make_unique<test::HttpsTestServer>(
            authority.issue({"127.0.0.1"}), [this](const test::RecordedRequest&) {
                std::lock_guard<std::mutex> lock(mutex);
                return reply;
            });
        settings = UpdateSettings::defaults();
        // The added slash must not show up twice: the request path checked below is
        // /orvik/version.vst3.
        settings.serverAddress = server->origin() + "/";
        settings.trustedRootsFile = roots;
        settings.publicKeyPem = signingKey().publicPem;
        settings.productPageAddress = "https://example.test/orvik";
    }

    void answer(test::ScriptedReply r) {
        std::lock_guard<std::mutex> lock(mutex);
        reply = std::move(r);
    }

    struct Run {
        std::vector<std::string> texts;
        std::vector<int32_t> masks;
        uint64_t endMs = 0;
        bool ended = false;
    };

    // Runs the check as the message dialog's animation, 100 ms of animation time per
    // step and a few real milliseconds for the request between steps.
    Run check(uint64_t giveUpMs = 40000, uint64_t stopAtMs = 0) {
        // Locals go in reverse order, so the animator and what it still runs are destroyed before
        // the recorder and the bus.
        EventBus bus;
        DialogRecorder recorder(bus);
        vstgui::Animator animator;
        vstgui::CView view(vstgui::CRect(0, 0, 10, 10));
        // Target and timing function both pass to the animator and are not deleted here. The
        // timing function is given the same target, so the two belong to one animation.
        auto* target = new CheckForUpdateAnimationTarget(&bus, "1.5.21", settings);
        animator.addAnimation(&view, "CheckForUpdateAnimation", target,
                              new CheckForUpdateCancelableTimingFunction(target));
        Run run;
        for (uint64_t t = 0; t <= giveUpMs && animator.count() > 0; t += 100) {
            // A stopAtMs of 0 means no early stop. With 2000 the ticks run from 0 to 1900, then
            // the animation is removed as a closing dialog would do it.
            if (stopAtMs && t >= stopAtMs) {
                animator.removeAnimations(&view);
                break;
            }
            animator.tick(t);
            run.endMs = t;
            std::this_thread::sleep_for(2ms);
        }
        run.ended = animator.count() == 0;
        run.texts = recorder.texts;
        run.masks = recorder.masks;
        return run;
    }

    test::TempFolder folder;
    test::TestCertificateAuthority authority;
    std::string roots;
    std::mutex mutex;
    test::ScriptedReply reply;
    // Declared after mutex and reply, so the server is destroyed before the members its handler
    // uses.
    std::unique_ptr<test::HttpsTestServer> server;
    UpdateSettings settings;
};

const std::string kNewer =
    std::string(CheckForUpdateAnimationTarget::kNewerMessage) + "\n\nhttps://example.test/orvik";
const std::string kNone = CheckForUpdateAnimationTarget::kNoUpdateMessage;
const std::string kError = CheckForUpdateAnimationTarget::kErrorMessage;

TEST_F(UpdateCheckTest, AnswersOfTheServer) {
    struct Case {
        const char* what;
        test::ScriptedReply reply;
        std::string outcome;
        int32_t mask;
    };
    const std::string tooLong = signedText("1.5.22") + std::string(5000, ' ');
    // A text that fails to verify ends like no update, while a bad status, an oversized body or a
    // dropped connection ends in the error message. The 500 case carries a good signature to show
    // that the status decides. Mask 65 comes with a newer release, 1 with the other outcomes.
    const Case cases[] = {
        {"newer", {200, signedText("1.5.22"), "text/plain"}, kNewer, 65},
        {"newer major", {200, signedText("2.0") + "\n", "text/plain"}, kNewer, 65},
        {"same", {200, signedText("1.5.21"), "text/plain"}, kNone, 1},
        {"older", {200, signedText("1.5.20"), "text/plain"}, kNone, 1},
        {"bad signature", {200, "1.5.22|" + signingKey().sign("1.5.23"), "text/plain"}, kNone, 1},
        {"no separator", {200, "1.5.22", "text/plain"}, kNone, 1},
        {"not found", {404, "missing", "text/plain"}, kError, 1},
        {"server error", {500, signedText("1.5.22"), "text/plain"}, kError, 1},
        {"oversized body", {200, tooLong, "text/plain"}, kError, 1},
        {"dropped connection", test::ScriptedReply(200).dropped(), kError, 1},
    };
    for (const Case& c : cases) {
        answer(c.reply);
        const Run run = check();
        ASSERT_TRUE(run.ended) << c.what;
        ASSERT_FALSE(run.texts.empty()) << c.what;
        EXPECT_EQ(run.texts.front(), "Checking for update         ") << c.what;
        EXPECT_EQ(run.texts.back(), c.outcome) << c.what;
        EXPECT_EQ(run.masks, std::vector<int32_t> {c.mask}) << c.what;
        // Even a server that answers at once leaves the dots running for 16 steps.
        EXPECT_GE(run.texts.size(), 1u + 16u + 1u) << c.what;
        // Sixteen steps of 400 ms make 6400 ms.
        EXPECT_GE(run.endMs, 6400u) << c.what;
    }
    const auto requests = server->requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().method, "GET");
    EXPECT_EQ(requests.front().path, "/orvik/version.vst3");
}

TEST_F(UpdateCheckTest, DotsCountUpOneFrameAtATime) {
    answer({200, signedText("1.5.21"), "text/plain"});
    const Run run = check();
    // The opening text, 16 dot steps and the outcome make 18. Text 1 already shows dotFrame(1), so
    // text 16 shows dotFrame(16), which is frame 0 again.
    ASSERT_GE(run.texts.size(), 18u);
    for (int32_t i = 1; i <= 16; ++i)
        EXPECT_EQ(run.texts[std::size_t(i)], std::string("Checking for update ") + dotFrame(i));
}

TEST_F(UpdateCheckTest, NoAnswerEndsInTheErrorMessage) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        uint64_t minEndMs;
    };
    // The first three fail early but still wait for the dots, hence 6400. The slow case ends by
    // the 30-second limit in animation time, about 300 ticks, long before its 60 real seconds are
    // over.
    const Case cases[] = {
        {"refused", [&] { settings.serverAddress = "https://127.0.0.1:" + std::to_string(server->closedPort()); },
         6400},
        {"untrusted certificate", [&] { settings.trustedRootsFile = (folder.path() / "none.pem").string(); }, 6400},
        {"not https", [&] { settings.serverAddress = "http://127.0.0.1:1"; }, 6400},
        // A server that keeps the request waiting: the check gives up after 30 s.
        {"slow", [&] { answer(test::ScriptedReply(200, signedText("1.5.22")).withDelay(60s)); }, 30000},
    };
    // arrange changes settings in place, so every case starts from this copy.
    const UpdateSettings original = settings;
    for (const Case& c : cases) {
        settings = original;
        c.arrange();
        const Run run = check();
        EXPECT_TRUE(run.ended) << c.what;
        ASSERT_FALSE(run.texts.empty()) << c.what;
        EXPECT_EQ(run.texts.back(), kError) << c.what;
        EXPECT_EQ(run.masks, std::vector<int32_t> {1}) << c.what;
        EXPECT_GE(run.endMs, c.minEndMs) << c.what;
        // Leaves room for one 100 ms step past the 30-second limit.
        EXPECT_LE(run.endMs, 30100u) << c.what;
    }
}

TEST_F(UpdateCheckTest, ClosingTheDialogCancelsTheCheck) {
    answer(test::ScriptedReply(200, signedText("1.5.22")).withDelay(60s));
    // Stopping at 2000 ms is well before the 6400 ms of dots, so no outcome can have been posted
    // yet.
    const Run run = check(40000, 2000);
    EXPECT_TRUE(run.ended);
    EXPECT_TRUE(run.masks.empty()) << "no outcome after the dialog closed";
    ASSERT_FALSE(run.texts.empty());
    EXPECT_NE(run.texts.back(), kError);
}

} // namespace
} // namespace orvik
