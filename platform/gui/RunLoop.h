#pragma once

// The toolkit runs no thread of its own. Its timers and the X11 connection are served by
// a run loop of the host: the VST 3 adapter wraps the host frame's run loop, the VST 2
// adapter pumps a SimpleRunLoop from the host's idle calls, and orvik-host and the tests
// run a SimpleRunLoop themselves. All of it runs on the UI thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace vstgui {

class IEventHandler {
public:
    virtual ~IEventHandler() = default;
    // The descriptor is readable (or closed).
    virtual void onEvent(int fd) = 0;
};

class ITimerHandler {
public:
    virtual ~ITimerHandler() = default;
    virtual void onTimer() = 0;
};

class IRunLoop {
public:
    virtual ~IRunLoop() = default;
    virtual bool registerEventHandler(int fd, IEventHandler* handler) = 0;
    virtual bool unregisterEventHandler(IEventHandler* handler) = 0;
    // A periodic timer; the handler stays registered until unregistered.
    virtual bool registerTimer(uint64_t intervalMs, ITimerHandler* handler) = 0;
    virtual bool unregisterTimer(ITimerHandler* handler) = 0;
};

// The run loops this process may use, newest first. A host adapter adds its loop while
// its window is open and removes it after; what ran on a removed loop moves to the next.
namespace RunLoop {
void add(IRunLoop* loop);
void remove(IRunLoop* loop);
// The newest loop, or null when none is offered.
IRunLoop* current();

// Something registered with a loop that must follow the loops: told when one is added
// (removed is null) or removed, so that it can register again on current().
class Client {
public:
    virtual ~Client() = default;
    virtual void loopsChanged(IRunLoop* removed) = 0;
};
void addClient(Client* client);
void removeClient(Client* client);
} // namespace RunLoop

// A periodic callback on the current loop that follows the loops as they come and go.
// Without any loop it waits and starts when one is added.
class LoopTimer : public ITimerHandler, public RunLoop::Client {
public:
    explicit LoopTimer(std::function<void()> callback);
    ~LoopTimer() override;
    LoopTimer(const LoopTimer&) = delete;
    LoopTimer& operator=(const LoopTimer&) = delete;

    void start(uint32_t intervalMs);
    void stop();
    bool isRunning() const { return running_; }
    uint32_t interval() const { return intervalMs_; }
    // The loop it is registered with (null while it waits for one).
    IRunLoop* loop() const { return loop_; }

    void onTimer() override;
    void loopsChanged(IRunLoop* removed) override;

private:
    void attach();
    void detach();

    std::function<void()> callback_;
    IRunLoop* loop_ = nullptr;
    uint32_t intervalMs_ = 0;
    bool running_ = false;
};

// A small poll(2) loop. pump() runs what is due now and waits at most timeoutMs for
// more; the clock may be replaced so that tests step time by hand.
class SimpleRunLoop : public IRunLoop {
public:
    using Clock = std::function<uint64_t()>; // milliseconds, never going back

    explicit SimpleRunLoop(Clock clock = {});
    ~SimpleRunLoop() override;
    SimpleRunLoop(const SimpleRunLoop&) = delete;
    SimpleRunLoop& operator=(const SimpleRunLoop&) = delete;

    bool registerEventHandler(int fd, IEventHandler* handler) override;
    bool unregisterEventHandler(IEventHandler* handler) override;
    bool registerTimer(uint64_t intervalMs, ITimerHandler* handler) override;
    bool unregisterTimer(ITimerHandler* handler) override;

    // One round: ready descriptors, then due timers. Returns whether anything ran.
    bool pump(int timeoutMs = 0);
    // Pumps until the time has passed on the loop's clock.
    void runFor(uint64_t ms);
    // Pumps until done() or the timeout; returns done().
    bool runUntil(const std::function<bool()>& done, uint64_t timeoutMs);

    uint64_t now() const { return clock_(); }
    static uint64_t steadyMilliseconds();
    // Descriptor handlers and timers registered now.
    std::size_t registeredCount() const { return handlers_.size() + timers_.size(); }

private:
    struct Timer {
        ITimerHandler* handler;
        uint64_t interval;
        uint64_t due;
    };
    Clock clock_;
    std::map<IEventHandler*, int> handlers_;
    std::vector<Timer> timers_;
};

} // namespace vstgui
