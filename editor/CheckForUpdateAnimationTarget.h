#pragma once

#include "editor/UpdateSettings.h"
#include "platform/gui/Animation.h"
#include "platform/kit/CkHttp.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orvik {

class IEventBus;

// The update check, run as an animation of the message dialog: it asks the update server
// for the signed version file when the animation starts, shows "Checking for update" with
// moving dots while it waits, and then replaces the dialog's text and buttons with the
// outcome. It is also its own timing function (elapsed milliseconds; done once the
// outcome is shown). The request runs on the kit's worker; everything here runs on the
// editor thread.
class CheckForUpdateAnimationTarget : public vstgui::IAnimationTarget, public vstgui::ITimingFunction {
public:
    // The outcome waits for this many dot steps (about 6.4 s), so it never flashes by.
    static constexpr int32_t kMinDotSteps = 16;
    static constexpr float kDotStepMs = 400.f;

    static constexpr char kNewerMessage[] = "The newer version of Orvik is available on";
    static constexpr char kNoUpdateMessage[] =
        "No updates available. You already have the\n\nlatest version of Orvik installed.";
    static constexpr char kErrorMessage[] = "An error occurred while checking for updates. \nPlease try later.";

    // ownRelease is the release number compared with the server's.
    explicit CheckForUpdateAnimationTarget(IEventBus* poster, std::string ownRelease = defaultRelease(),
                                           UpdateSettings settings = updateSettings());
    ~CheckForUpdateAnimationTarget() override;

    void animationStart(vstgui::CView* view, vstgui::IdStringPtr name) override;
    void animationTick(vstgui::CView* view, vstgui::IdStringPtr name, float position) override;
    void animationFinished(vstgui::CView* view, vstgui::IdStringPtr name, bool wasCanceled) override;
    float getPosition(uint32_t milliseconds) override { return float(milliseconds); }
    bool isDone(uint32_t) override { return done; }
    virtual void markDone() { done = true; }

    static std::string defaultRelease();

private:
    // Shows the outcome of the finished (or timed-out) request.
    void finishCheck(bool timedOut);

    kit::CkHttp http;
    bool done = false;
    float lastTickPosition = 0;
    int32_t dotCounter = 0;
    IEventBus* poster;
    std::unique_ptr<kit::CkTask> task;
    std::string ownRelease;
    UpdateSettings settings;
};

// Keeps the update check's animation running until the check is done; cancelling marks
// the check done. Belongs to the same animation as its target.
class CheckForUpdateCancelableTimingFunction : public vstgui::ITimingFunction {
public:
    explicit CheckForUpdateCancelableTimingFunction(CheckForUpdateAnimationTarget* target) : target(target) {}
    float getPosition(uint32_t milliseconds) override { return target->getPosition(milliseconds); }
    bool isDone(uint32_t milliseconds) override { return target->isDone(milliseconds); }
    virtual void cancel() { target->markDone(); }

private:
    CheckForUpdateAnimationTarget* target;
};

// What the editor does on CheckForUpdateEvent: shows the message dialog with no title,
// text or button, running the update check as its animation.
void showUpdateCheck(IEventBus* bus, std::string ownRelease = CheckForUpdateAnimationTarget::defaultRelease(),
                     UpdateSettings settings = updateSettings());

} // namespace orvik
