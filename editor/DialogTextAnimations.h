#pragma once

#include "platform/gui/Animation.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace orvik {

class IEventBus;

// The moving dots behind a waiting dialog's text: 16 frames of 8 characters.
const char* dotFrame(int32_t counter);
// The next dot counter: one up, and back to 0 where it would run out of range.
int32_t nextDotCounter(int32_t counter);

// Keeps an animation running until it is cancelled. The cancel flag is shared, so the
// poster may cancel from any thread, also after the animation has ended and freed this.
class CancelableTimingFunction : public vstgui::ITimingFunction {
public:
    using Flag = std::shared_ptr<std::atomic<bool>>;

    explicit CancelableTimingFunction(Flag flag = std::make_shared<std::atomic<bool>>(false))
        : cancelled(std::move(flag)) {}
    // The elapsed milliseconds.
    float getPosition(uint32_t milliseconds) override { return float(milliseconds); }
    bool isDone(uint32_t) override { return cancelled->load(); }
    virtual void cancel() { cancelled->store(true); }
    const Flag& cancelFlag() const { return cancelled; }

private:
    // Any thread: set once by the poster, read by the animation's ticks.
    Flag cancelled;
};

// "Reindexing" with moving dots in the workspace rescan's progress dialog: a step every
// 500 ms, posted as the dialog's new text.
class ReindexWorkspaceTextIAnimationTarget : public vstgui::IAnimationTarget {
public:
    explicit ReindexWorkspaceTextIAnimationTarget(IEventBus* poster) : poster(poster) {}
    void animationStart(vstgui::CView* view, vstgui::IdStringPtr name) override;
    void animationTick(vstgui::CView* view, vstgui::IdStringPtr name, float position) override;
    void animationFinished(vstgui::CView*, vstgui::IdStringPtr, bool) override {}

private:
    int32_t dotCounter = 0;
    IEventBus* poster;
    float lastTickPosition = 0;
};

// Posts a new text for the message dialog.
void postDialogText(IEventBus* poster, const std::string& text);

} // namespace orvik
