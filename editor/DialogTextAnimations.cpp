/*
 * Turns animation ticks into texts posted on the event bus. Each step advances a counter, which
 * picks the dot frame put behind the text.
 */
#include "editor/DialogTextAnimations.h"

#include "core/events/DialogEvents.h"
#include "core/events/IEventBus.h"

#include <limits>

namespace orvik {

namespace {

constexpr const char* kDotFrames[16] = {
    ".       ", "..      ", "...     ", "....    ", ".....   ", "......  ", "....... ", "........",
    " .......", "  ......", "   .....", "    ....", "     ...", "      ..", "       .", "        ",
};

constexpr float kReindexStepMs = 500.f;

} // namespace

const char* dotFrame(int32_t counter) { return kDotFrames[(counter < 0 ? 0 : counter) % 16]; }

// The largest counter gives frame 15, the blank one, so going back to 0 continues the cycle
// without a jump.
int32_t nextDotCounter(int32_t counter) {
    return counter < 0 || counter == std::numeric_limits<int32_t>::max() ? 0 : counter + 1;
}

void postDialogText(IEventBus* poster, const std::string& text) {
    if (!poster)
        return;
    MessageDialogUpdateTextEvent event(text);
    poster->post(&event);
}

void ReindexWorkspaceTextIAnimationTarget::animationStart(vstgui::CView*, vstgui::IdStringPtr) {
    postDialogText(poster, "Reindexing ...");
}

void ReindexWorkspaceTextIAnimationTarget::animationTick(vstgui::CView*, vstgui::IdStringPtr, float position) {
    // The comparison is strict: a tick at 500 does nothing, one at 510 posts, and the next must
    // then lie beyond 1010.
    if (position <= lastTickPosition + kReindexStepMs)
        return;
    lastTickPosition = position;
    dotCounter = nextDotCounter(dotCounter);
    postDialogText(poster, std::string("Reindexing ") + dotFrame(dotCounter));
}

} // namespace orvik
