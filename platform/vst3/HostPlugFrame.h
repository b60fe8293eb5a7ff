#pragma once

// The host's side of an editor view on Linux: the plug frame the view asks to resize its
// window, and the run loop (descriptors and timers) through which the view is served.
// orvik-host and the tests use it; one thread (the host's UI thread).

#include "platform/vst3/FObject.h"
#include "platform/vst3/IPlugView.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace vst3 {

class HostPlugFrame final : public FObject, public IPlugFrame, public IRunLoop {
public:
    // withRunLoop false: a host that offers no run loop (the view should refuse to attach).
    explicit HostPlugFrame(bool withRunLoop = true) : withRunLoop_(withRunLoop) {}
    ~HostPlugFrame() override;

    VST3_FUNKNOWN_METHODS
    bool queryObject(const TUID iid, void** obj) override;

    // The view asks for a new window size; the callback resizes the window first.
    tresult resizeView(IPlugView* view, ViewRect* newSize) override;
    std::function<void(const ViewRect&)> onResize;
    const std::vector<ViewRect>& resizes() const { return resizes_; }

    tresult registerEventHandler(IEventHandler* handler, FileDescriptor fd) override;
    tresult unregisterEventHandler(IEventHandler* handler) override;
    tresult registerTimer(ITimerHandler* handler, uint64 milliseconds) override;
    tresult unregisterTimer(ITimerHandler* handler) override;

    // One round: ready descriptors, then due timers; waits at most timeoutMs. Returns
    // whether anything ran.
    bool pump(int timeoutMs);
    // Pumps for the given wall-clock time.
    void runFor(int milliseconds);
    // Pumps until done() holds or at most the given time has passed (a loaded machine
    // serves the view late, not never); returns done().
    bool runUntil(const std::function<bool()>& done, int maxMilliseconds);
    std::size_t timerCount() const { return timers_.size(); }
    std::size_t handlerCount() const { return handlers_.size(); }
    // Times a timer fired, over all timers.
    uint64_t timerFires() const { return fires_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Timer {
        ITimerHandler* handler;
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };
    struct Handler {
        IEventHandler* handler;
        int fd;
    };
    bool withRunLoop_;
    // Each registered handler holds one reference until it is unregistered.
    std::vector<Timer> timers_;
    std::vector<Handler> handlers_;
    std::vector<ViewRect> resizes_;
    uint64_t fires_ = 0;
};

} // namespace vst3
