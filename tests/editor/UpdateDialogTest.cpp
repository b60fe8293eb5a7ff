/*
 * Runs the update check inside a real message dialog and checks what a user would see and how keys
 * answer it. The request goes over the event bus to the dialog, the check becomes an animation on
 * the frame's animator, and run() ticks it by hand. The reply is set before the check is shown, so
 * that it is ready whenever the request arrives.
 */
#include "DialogTestSupport.h"
#include "ThrowawayKey.h"

#include "editor/CheckForUpdateAnimationTarget.h"
#include "editor/DialogButton.h"
#include "editor/DialogTextAnimations.h"
#include "editor/MessageBoxDialog.h"
#include "support/HttpsTestServer.h"

#include <chrono>
#include <thread>

namespace orvik::test {
namespace {

using namespace std::chrono_literals;

// The update check as the editor runs it: in the message dialog, driven by the frame's
// animator, against a local server whose certificate authority the settings trust.
class UpdateDialogTest : public DialogFixture {
protected:
    UpdateDialogTest() {
        dialog = new MessageBoxDialog(impl, 36, -1, frame->getViewSize(), frame, nullptr);
        frame->addView(dialog);
        const std::string roots = (folder.path() / "roots.pem").string();
        authority.writeRootsFile(roots);
        server = std::make_unique<HttpsTestServer>(authority.issue({"127.0.0.1"}),
                                                   [this](const RecordedRequest&) { return reply; });
        settings = UpdateSettings::defaults();
        settings.serverAddress = server->origin();
        settings.trustedRootsFile = roots;
        settings.publicKeyPem = signingKey().publicPem;
    }

    // Animation steps of 100 ms until the check is done or stopAtMs is reached.
    void run(uint64_t stopAtMs) {
        // Time starts from 0 again in each call: run(0) makes one tick, and a following run(20000)
        // ticks 0 once more before going on.
        for (uint64_t t = 0; t <= stopAtMs && frame->getAnimator()->count() > 0; t += 100) {
            frame->getAnimator()->tick(t);
            std::this_thread::sleep_for(2ms);
        }
    }

    TempFolder folder;
    TestCertificateAuthority authority;
    ScriptedReply reply;
    std::unique_ptr<HttpsTestServer> server;
    UpdateSettings settings;
    MessageBoxDialog* dialog = nullptr;
};

TEST_F(UpdateDialogTest, ANewerReleaseOffersTheWebPage) {
    reply = ScriptedReply(200, signedText("1.5.22"), "text/plain");
    showUpdateCheck(core->getEventBus(), "1.5.21", settings);
    ASSERT_TRUE(dialog->isShown());
    EXPECT_EQ(dialog->getDialogId(), 0);
    // No buttons while the check runs; the outcome brings them.
    EXPECT_EQ(dialog->getButtonMask(), 0);
    run(0);
    EXPECT_EQ(dialog->getMessage(), "Checking for update         ");
    run(20000);
    EXPECT_EQ(frame->getAnimator()->count(), 0u);
    EXPECT_EQ(dialog->getMessage(),
              std::string(CheckForUpdateAnimationTarget::kNewerMessage) + "\n\n" + settings.productPageAddress);
    EXPECT_EQ(dialog->getButtonMask(), 65);
    EXPECT_TRUE(dialog->getButton(MessageBoxDialog::kWebPage)->isVisible());
    key(vstgui::VKEY_RETURN);
    ASSERT_EQ(answers().size(), 1u);
    // Return answers 2 even with the web page button on show.
    EXPECT_EQ(answers()[0].result, 2);
    EXPECT_EQ(answers()[0].dialogId, 0);
}

TEST_F(UpdateDialogTest, EscapeDuringTheCheckCancelsIt) {
    reply = ScriptedReply(200, signedText("1.5.22"), "text/plain").withDelay(10s);
    showUpdateCheck(core->getEventBus(), "1.5.21", settings);
    // Eleven ticks with 2 ms between them end long before the reply, which is held back for 10 s.
    run(1000);
    // Dot steps at 400 and 800 ms make two by 1000 ms.
    EXPECT_EQ(dialog->getMessage(), std::string("Checking for update ") + dotFrame(2));
    key(vstgui::VKEY_ESCAPE);
    // No tick comes between the key and this line, so the key itself removed the animation.
    EXPECT_EQ(frame->getAnimator()->count(), 0u);
    ASSERT_EQ(answers().size(), 1u);
    EXPECT_EQ(answers()[0].result, 3);
    EXPECT_EQ(answers()[0].dialogId, 0);
    EXPECT_FALSE(dialog->isShown());
}

TEST_F(UpdateDialogTest, WithoutADialogTheCheckIsDropped) {
    // The dialog may be gone from here on, so the pointer is not used again.
    frame->removeView(dialog);
    reply = ScriptedReply(200, signedText("1.5.22"), "text/plain");
    // Nothing takes the request; its target and timing function are freed unstarted.
    showUpdateCheck(core->getEventBus(), "1.5.21", settings);
    EXPECT_EQ(frame->getAnimator()->count(), 0u);
    // The request belongs to the running check, and without an animation it never starts.
    EXPECT_EQ(server->requestCount(), 0u);
}

} // namespace
} // namespace orvik::test
