/*
 * Keeps the caller waiting while the frame goes on working: each round either runs the stored
 * offscreen script or waits for and handles X11 events, then lets the frame idle, until the
 * condition holds or no input can come.
 */
#include "platform/gui/dialogs/ModalLoop.h"

#include "platform/gui/CFrame.h"
#include "platform/gui/X11PlatformFrame.h"

#include <X11/Xlib.h>
#include <poll.h>

namespace vstgui {

namespace {

OffscreenModalScript& script() {
    static OffscreenModalScript s;
    return s;
}

// Long enough to keep the wait idle, short enough for views that want idle.
constexpr int kPollMs = 30;

} // namespace

void setOffscreenModalScript(OffscreenModalScript s) { script() = std::move(s); }

bool canRunModal(CFrame* frame) {
    return frame && frame->isOpen() && (getX11PlatformFrame(frame) || script());
}

bool runModalLoop(CFrame* frame, const std::function<bool()>& done) {
    if (!frame || !frame->isOpen())
        return false;
    SharedPointer<CFrame> keep(frame);
    if (!getX11PlatformFrame(frame)) {
        // A copy: the script may replace itself while it runs.
        const OffscreenModalScript run = script();
        if (!run)
            return false;
        for (int round = 0; round < kMaxOffscreenRounds; ++round) {
            if (done())
                return true;
            run(frame);
            frame->idle();
        }
        // The condition is tested before each script call, so what the last round achieved still
        // has to be looked at.
        return done();
    }
    while (!done()) {
        X11PlatformFrame* x11 = getX11PlatformFrame(frame);
        if (!x11)
            return false;
        Display* display = x11->display();
        const int fd = ConnectionNumber(display);
        // Events Xlib has already read into its own queue do not make the descriptor readable, so
        // polling is left out while that queue holds some. The call also flushes pending drawing
        // requests before the wait.
        if (XEventsQueued(display, QueuedAfterFlush) == 0) {
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, kPollMs);
        }
        x11->onEvent(fd);
        frame->idle();
    }
    return true;
}

} // namespace vstgui
