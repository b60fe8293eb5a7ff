#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace orvik {

// Base of worker threads: a subclass supplies run(); start() runs it on a new thread.
// The object must outlive the run. The destructor waits for a thread still running, so a
// thread object is never abandoned; but by then the subclass part is already gone, so a
// subclass calls waitUntilStopped() in its own destructor.
class Thread {
public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // The worker's body.
    virtual void run() = 0;
    // Waits for a running thread, then releases the handle.
    virtual ~Thread();
    // Waits for the thread to end. False when called from the worker itself or when there
    // is no handle (never started, or released); true at once after the run has ended.
    virtual bool join();
    // Starts run() on a new thread. A finished earlier run is joined first; false when the
    // earlier run is still going, when called from the worker itself, or when no thread
    // could be created.
    virtual bool start();
    // Releases the handle and marks the thread finished. A thread still running is not
    // interrupted; the destructor still waits for it.
    virtual void closeHandle();

    // Goes from false to true when run() returns (or the handle is released).
    bool isFinished() const { return finished_.load(std::memory_order_acquire); }

protected:
    // Waits until no run is in progress, whether or not the handle was released; returns
    // at once on the worker itself.
    void waitUntilStopped();

private:
    void trampoline();
    bool onWorker() const;

    std::mutex handleMutex_;             // guards thread_ and hasHandle_ against concurrent join/start/close
    std::thread thread_;                 // written by the owner under handleMutex_
    bool hasHandle_ = false;             // written by the owner under handleMutex_
    std::atomic<std::thread::id> threadId_ {}; // written by the worker before run, read by any thread
    std::atomic<bool> running_ {false};  // written by start and the worker; read by any thread
    std::atomic<bool> finished_ {false}; // written by the worker when run returns; read by any thread
};

} // namespace orvik
