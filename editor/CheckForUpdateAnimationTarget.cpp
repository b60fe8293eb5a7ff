/*
 * Asks a server for the newest release number and shows the outcome in a message dialog.
 * showUpdateCheck creates the target with its timing function and posts both in a dialog event;
 * once the animation runs, its start sends the request, its ticks poll the task and move the dots,
 * and finishCheck posts the result. The done flag ends it: ticks return early and the timing
 * function reports the animation as over. The end of the animation then releases the task.
 */
#include "editor/CheckForUpdateAnimationTarget.h"

#include "core/Constants.h"
#include "core/StringUtils.h"
#include "core/events/DialogEvents.h"
#include "core/events/IEventBus.h"
#include "editor/DialogTextAnimations.h"
#include "editor/UpdateSignature.h"

namespace orvik {

namespace {

constexpr int32_t kOkAndWebPage = dialogButtons::Ok | 64;
constexpr int kConnectTimeoutSeconds = 10;

} // namespace

CheckForUpdateAnimationTarget::CheckForUpdateAnimationTarget(IEventBus* poster, std::string ownRelease,
                                                             UpdateSettings settings)
    : poster(poster), ownRelease(std::move(ownRelease)), settings(std::move(settings)) {
    http.put_Utf8(true);
}

CheckForUpdateAnimationTarget::~CheckForUpdateAnimationTarget() = default;

std::string CheckForUpdateAnimationTarget::defaultRelease() { return pluginVersion; }

void CheckForUpdateAnimationTarget::animationStart(vstgui::CView*, vstgui::IdStringPtr) {
    http.put_FollowRedirects(true);
    http.put_ConnectTimeout(kConnectTimeoutSeconds);
    http.put_ReadTimeout(settings.timeoutSeconds);
    http.put_MaxResponseSize(settings.maxReplyBytes);
    http.put_TrustedRootsFile(settings.trustedRootsFile);
    // The options above are set first so that they apply to this request. A task that cannot be
    // created or run leaves the pointer null, which the ticks treat as finished.
    task = http.QuickGetObjAsync(settings.versionAddress());
    if (task && !task->Run())
        task.reset();
    postDialogText(poster, "Checking for update         ");
}

void CheckForUpdateAnimationTarget::animationTick(vstgui::CView*, vstgui::IdStringPtr, float position) {
    if (done)
        return;
    // A request that could not even start counts as finished without an answer.
    const bool finished = !task || task->get_Finished();
    if (finished && dotCounter >= kMinDotSteps) {
        finishCheck(false);
        return;
    }
    // The position is elapsed milliseconds, so a timeout of 30 seconds ends the wait above 30000,
    // however few dot steps were shown.
    if (!finished && position > float(settings.timeoutSeconds) * 1000.f) {
        finishCheck(true);
        return;
    }
    if (position > lastTickPosition + kDotStepMs) {
        lastTickPosition = position;
        dotCounter = nextDotCounter(dotCounter);
        postDialogText(poster, std::string("Checking for update ") + dotFrame(dotCounter));
    }
}

void CheckForUpdateAnimationTarget::finishCheck(bool timedOut) {
    done = true;
    // Stays in place for a timeout, a missing task, an unreadable response or a status other than
    // 200.
    std::string message = kErrorMessage;
    int32_t buttons = dialogButtons::Ok;
    kit::CkHttpResponse response;
    if (!timedOut && task && response.LoadTaskResult(*task) && response.get_StatusCode() == 200) {
        const auto release = verifyUpdateText(response.bodyStr(), settings.publicKeyPem);
        // A text that does not verify is no news of a release.
        if (release && isVersionLower(ownRelease, *release)) {
            message = std::string(kNewerMessage) + "\n\n" + settings.productPageAddress;
            buttons = kOkAndWebPage;
        } else {
            message = kNoUpdateMessage;
        }
    }
    // After a timeout the request may still be running, and nothing will read its answer.
    if (task && !task->get_Finished())
        task->Cancel();
    if (poster) {
        UpdateDialogButtonsEvent buttonsEvent(buttons);
        poster->post(&buttonsEvent);
    }
    postDialogText(poster, message);
}

void CheckForUpdateAnimationTarget::animationFinished(vstgui::CView*, vstgui::IdStringPtr, bool wasCanceled) {
    if (task) {
        if (wasCanceled && !task->get_Finished())
            task->Cancel();
        task.reset();
    }
}

void showUpdateCheck(IEventBus* bus, std::string ownRelease, UpdateSettings settings) {
    if (!bus)
        return;
    auto* target = new CheckForUpdateAnimationTarget(bus, std::move(ownRelease), std::move(settings));
    auto* timing = new CheckForUpdateCancelableTimingFunction(target);
    ShowProgressDialogEvent show("", 0, dialogButtons::None, std::string(), nullptr);
    // The dialog reads these back as the toolkit's interfaces.
    show.setAnimation("CheckForUpdateAnimation", static_cast<vstgui::IAnimationTarget*>(target),
                      static_cast<vstgui::ITimingFunction*>(timing));
    // The event lives on this stack, so the dialog has to take the pair during this call; the test
    // below reads what is left in it.
    bus->post(&show);
    // No message dialog took the check (no editor window): it never starts.
    if (show.animationTarget())
        vstgui::Animator::discard(target, timing);
}

} // namespace orvik
