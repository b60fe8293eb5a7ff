/*
 * Gives a plug-in view its frame and, if enabled, a run loop that the host drives by hand.
 * Registered descriptors and timers each hold a reference to their handler until unregistered or
 * the frame is destroyed. Handlers are called only from pump(), which waits in poll(), serves
 * ready descriptors and then due timers; runFor() and runUntil() repeat it. Handlers may change
 * the registrations during a call, so pump() works from snapshots and checks them against the
 * current lists.
 */
#include "platform/vst3/HostPlugFrame.h"

#include <algorithm>
#include <poll.h>

namespace vst3 {

HostPlugFrame::~HostPlugFrame() {
    for (auto& t : timers_)
        t.handler->release();
    for (auto& h : handlers_)
        h.handler->release();
}

bool HostPlugFrame::queryObject(const TUID iid, void** obj) {
    // Without the run loop, a request for IRunLoop falls through and is refused.
    if (withRunLoop_ && offerInterface<IRunLoop>(iid, this, obj))
        return true;
    return offerInterface<IPlugFrame>(iid, this, obj) ||
           offerInterface<FUnknown>(iid, static_cast<IPlugFrame*>(this), obj);
}

tresult HostPlugFrame::resizeView(IPlugView* view, ViewRect* newSize) {
    if (!view || !newSize)
        return kInvalidArgument;
    resizes_.push_back(*newSize);
    // The host's callback sees the new size before the view is told of it.
    if (onResize)
        onResize(*newSize);
    view->onSize(newSize);
    return kResultOk;
}

tresult HostPlugFrame::registerEventHandler(IEventHandler* handler, FileDescriptor fd) {
    if (!handler || fd < 0)
        return kInvalidArgument;
    handler->addRef();
    handlers_.push_back({handler, fd});
    return kResultOk;
}

tresult HostPlugFrame::unregisterEventHandler(IEventHandler* handler) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(), [handler](const Handler& h) { return h.handler == handler; });
    if (it == handlers_.end())
        return kResultFalse;
    // Erased before the release, which may destroy the handler, so the list does not keep a
    // dangling pointer.
    handlers_.erase(it);
    handler->release();
    return kResultOk;
}

tresult HostPlugFrame::registerTimer(ITimerHandler* handler, uint64 milliseconds) {
    // A zero interval is refused because such a timer would be due on every pump.
    if (!handler || milliseconds == 0)
        return kInvalidArgument;
    handler->addRef();
    const auto interval = std::chrono::milliseconds(milliseconds);
    timers_.push_back({handler, interval, Clock::now() + interval});
    return kResultOk;
}

tresult HostPlugFrame::unregisterTimer(ITimerHandler* handler) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [handler](const Timer& t) { return t.handler == handler; });
    if (it == timers_.end())
        return kResultFalse;
    timers_.erase(it);
    handler->release();
    return kResultOk;
}

bool HostPlugFrame::pump(int timeoutMs) {
    auto now = Clock::now();
    for (const auto& t : timers_) {
        // Rounded up: a wait cut down to whole milliseconds would wake early and spin.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(t.due - now).count();
        // The nearest timer shortens the wait: with a timeout of 50 and a timer due in 12.3 ms it
        // becomes 13, and an overdue timer makes it 0.
        timeoutMs = std::max(0, std::min<int>(timeoutMs, static_cast<int>(wait)));
    }
    std::vector<pollfd> fds;
    for (const auto& h : handlers_)
        fds.push_back({h.fd, POLLIN, 0});
    bool ran = false;
    if (::poll(fds.data(), fds.size(), timeoutMs) > 0) {
        // A handler may unregister others: call only those still registered.
        for (const auto& p : fds) {
            // poll() reports POLLHUP and POLLERR unasked; passing them on lets the handler notice
            // a closed or failed descriptor.
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            auto it = std::find_if(handlers_.begin(), handlers_.end(), [&p](const Handler& h) { return h.fd == p.fd; });
            if (it != handlers_.end()) {
                IEventHandler* handler = it->handler;
                // The extra reference keeps the handler alive if it unregisters itself inside the
                // call.
                handler->addRef();
                handler->onFDIsSet(p.fd);
                handler->release();
                ran = true;
            }
        }
    }
    now = Clock::now();
    // Collected first because onTimer() may add or remove timers, which would invalidate a loop
    // over timers_.
    std::vector<ITimerHandler*> due;
    for (auto& t : timers_) {
        if (t.due <= now) {
            due.push_back(t.handler);
            // Keeps the rhythm without a burst after a delay. For a 10 ms timer due at 100,
            // running at 105 sets 110; running at 135 sets 135, so the missed ticks become one
            // further call.
            t.due = std::max(t.due + t.interval, now);
        }
    }
    for (ITimerHandler* handler : due) {
        // An earlier handler may have unregistered and destroyed this one, so the pointer is only
        // compared until it is found registered.
        if (std::none_of(timers_.begin(), timers_.end(), [handler](const Timer& t) { return t.handler == handler; }))
            continue;
        handler->addRef();
        handler->onTimer();
        handler->release();
        ++fires_;
        ran = true;
    }
    return ran;
}

void HostPlugFrame::runFor(int milliseconds) {
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < end) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        // The end may pass between the two clock readings. The minimum of 1 keeps a negative
        // timeout, which means an endless wait, from reaching poll().
        pump(static_cast<int>(std::max<long long>(1, left)));
    }
}

// Short waits let a condition that changes outside the handlers be noticed within about 10 ms. The
// last check counts a condition met during the final pump, so done() must tolerate repeated calls.
bool HostPlugFrame::runUntil(const std::function<bool()>& done, int maxMilliseconds) {
    const auto end = Clock::now() + std::chrono::milliseconds(maxMilliseconds);
    while (!done() && Clock::now() < end)
        pump(10);
    return done();
}

} // namespace vst3
