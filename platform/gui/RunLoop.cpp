/*
 * Keeps a process-wide list of run loops and of clients told when it changes, and provides a timer
 * and a poll-based loop that work with it. A started timer registers as a client and attaches to
 * the newest loop; when that loop is removed it attaches to the next, or waits for one to be
 * added. The poll-based loop does its work inside pump, which serves descriptors and then timers;
 * the timed runs just call pump repeatedly. The shared list has no lock.
 */
#include "platform/gui/RunLoop.h"

#include <poll.h>

#include <algorithm>
#include <chrono>

namespace vstgui {

namespace {
struct Registry {
    std::vector<IRunLoop*> loops; // oldest first
    std::vector<RunLoop::Client*> clients;
};
Registry& registry() {
    static Registry r;
    return r;
}
} // namespace

namespace RunLoop {

namespace {
void tellClients(IRunLoop* removed) {
    auto& r = registry();
    // Clients may add or remove clients while they move: walk a copy.
    const auto clients = r.clients;
    // Looking each client up again skips those removed by an earlier callback, whose pointers may
    // be dangling. Clients added during the walk are not told.
    for (auto* c : clients)
        if (std::find(r.clients.begin(), r.clients.end(), c) != r.clients.end())
            c->loopsChanged(removed);
}
} // namespace

void add(IRunLoop* loop) {
    auto& r = registry();
    if (!loop || std::find(r.loops.begin(), r.loops.end(), loop) != r.loops.end())
        return;
    r.loops.push_back(loop);
    tellClients(nullptr);
}

void remove(IRunLoop* loop) {
    auto& r = registry();
    auto it = std::find(r.loops.begin(), r.loops.end(), loop);
    if (it == r.loops.end())
        return;
    // Erased before the clients hear of it, so current() already gives them the next loop.
    r.loops.erase(it);
    tellClients(loop);
}

IRunLoop* current() {
    auto& r = registry();
    return r.loops.empty() ? nullptr : r.loops.back();
}

void addClient(Client* client) {
    auto& r = registry();
    if (std::find(r.clients.begin(), r.clients.end(), client) == r.clients.end())
        r.clients.push_back(client);
}

void removeClient(Client* client) {
    auto& r = registry();
    r.clients.erase(std::remove(r.clients.begin(), r.clients.end(), client), r.clients.end());
}

} // namespace RunLoop

LoopTimer::LoopTimer(std::function<void()> callback) : callback_(std::move(callback)) {}

LoopTimer::~LoopTimer() { stop(); }

void LoopTimer::start(uint32_t intervalMs) {
    // A restart drops the old registration first, so the new interval takes effect.
    stop();
    intervalMs_ = std::max<uint32_t>(intervalMs, 1);
    running_ = true;
    // Becoming a client before attaching lets the timer start later if there is no loop yet.
    RunLoop::addClient(this);
    attach();
}

void LoopTimer::stop() {
    if (!running_)
        return;
    detach();
    running_ = false;
    RunLoop::removeClient(this);
}

void LoopTimer::attach() {
    loop_ = RunLoop::current();
    // A refused registration counts as having no loop, so the next change to the list tries again.
    if (loop_ && !loop_->registerTimer(intervalMs_, this))
        loop_ = nullptr;
}

void LoopTimer::detach() {
    if (loop_)
        loop_->unregisterTimer(this);
    loop_ = nullptr;
}

void LoopTimer::onTimer() {
    if (running_ && callback_)
        callback_();
}

// A timer already attached ignores newer loops and moves only when its own loop is removed.
void LoopTimer::loopsChanged(IRunLoop* removed) {
    if (!running_)
        return;
    if (removed && loop_ == removed) {
        // The loop is going away; it drops its registrations itself.
        loop_ = nullptr;
        attach();
    } else if (!loop_) {
        attach();
    }
}

SimpleRunLoop::SimpleRunLoop(Clock clock) : clock_(clock ? std::move(clock) : Clock(steadyMilliseconds)) {}

SimpleRunLoop::~SimpleRunLoop() = default;

uint64_t SimpleRunLoop::steadyMilliseconds() {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

bool SimpleRunLoop::registerEventHandler(int fd, IEventHandler* handler) {
    if (!handler || fd < 0)
        return false;
    // One descriptor per handler: registering the same handler again replaces its descriptor.
    handlers_[handler] = fd;
    return true;
}

bool SimpleRunLoop::unregisterEventHandler(IEventHandler* handler) { return handlers_.erase(handler) > 0; }

bool SimpleRunLoop::registerTimer(uint64_t intervalMs, ITimerHandler* handler) {
    if (!handler)
        return false;
    // One timer per handler: registering again replaces the old one and restarts its period.
    unregisterTimer(handler);
    const uint64_t interval = std::max<uint64_t>(intervalMs, 1);
    timers_.push_back({handler, interval, now() + interval});
    return true;
}

bool SimpleRunLoop::unregisterTimer(ITimerHandler* handler) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [handler](const Timer& t) { return t.handler == handler; });
    if (it == timers_.end())
        return false;
    timers_.erase(it);
    return true;
}

bool SimpleRunLoop::pump(int timeoutMs) {
    bool ran = false;
    uint64_t t = now();
    int wait = std::max(timeoutMs, 0);
    // The wait shrinks to the nearest timer: with a timeout of 50 and a timer due in 12 ms it is
    // 12, and with an overdue timer 0.
    for (const auto& timer : timers_)
        wait = int(std::min<uint64_t>(uint64_t(wait), timer.due > t ? timer.due - t : 0));

    // Copied out of the map because a handler may change the registrations while it runs.
    std::vector<pollfd> fds;
    std::vector<IEventHandler*> owners;
    for (const auto& [handler, fd] : handlers_) {
        fds.push_back({fd, POLLIN, 0});
        owners.push_back(handler);
    }
    if (!fds.empty() || wait > 0)
        ::poll(fds.data(), nfds_t(fds.size()), wait);
    for (std::size_t i = 0; i < fds.size(); ++i) {
        // A handler may unregister others while it runs.
        if (fds[i].revents && handlers_.count(owners[i])) {
            owners[i]->onEvent(fds[i].fd);
            ran = true;
        }
    }

    // Read again, since polling and the handlers took time and more timers may be due.
    t = now();
    std::vector<ITimerHandler*> due;
    // Due timers are collected and rescheduled before any callback, as callbacks may change the
    // list. With interval 30 and due time 100, a round at 105 sets 130; a round at 170 finds 130
    // already past and sets 200.
    for (auto& timer : timers_) {
        if (timer.due <= t) {
            due.push_back(timer.handler);
            // A slow round skips missed periods instead of firing them in a burst.
            timer.due += timer.interval;
            if (timer.due <= t)
                timer.due = t + timer.interval;
        }
    }
    for (auto* handler : due) {
        auto still = std::find_if(timers_.begin(), timers_.end(), [handler](const Timer& x) { return x.handler == handler; });
        if (still != timers_.end()) {
            handler->onTimer();
            ran = true;
        }
    }
    return ran;
}

// Relies on the clock advancing while it pumps; the 50 ms cap makes it read the clock again
// regularly.
void SimpleRunLoop::runFor(uint64_t ms) {
    const uint64_t end = now() + ms;
    while (now() < end)
        pump(int(std::min<uint64_t>(end - now(), 50)));
}

bool SimpleRunLoop::runUntil(const std::function<bool()>& done, uint64_t timeoutMs) {
    const uint64_t end = now() + timeoutMs;
    while (!done() && now() < end)
        pump(int(std::min<uint64_t>(end - now(), 20)));
    // Asked once more so that work done in the last round before the timeout still counts.
    return done();
}

} // namespace vstgui
