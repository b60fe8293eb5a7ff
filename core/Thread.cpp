#include "core/Thread.h"

#include <system_error>

namespace orvik {

Thread::~Thread() {
    if (onWorker()) {
        // Destroyed from inside run(): it cannot wait for itself; the thread ends alone.
        std::lock_guard<std::mutex> guard(handleMutex_);
        if (thread_.joinable())
            thread_.detach();
    } else {
        waitUntilStopped();
    }
    closeHandle();
}

void Thread::waitUntilStopped() {
    if (onWorker())
        return;
    running_.wait(true);
    std::lock_guard<std::mutex> guard(handleMutex_);
    if (thread_.joinable() && !running_.load(std::memory_order_acquire))
        thread_.join();
}

bool Thread::onWorker() const {
    return running_.load(std::memory_order_acquire)
        && threadId_.load(std::memory_order_acquire) == std::this_thread::get_id();
}

void Thread::trampoline() {
    threadId_.store(std::this_thread::get_id(), std::memory_order_release);
    run();
    finished_.store(true, std::memory_order_release);
    running_.store(false, std::memory_order_release);
    running_.notify_all();
}

bool Thread::start() {
    std::lock_guard<std::mutex> guard(handleMutex_);
    if (running_.load(std::memory_order_acquire))
        return false;
    if (thread_.joinable())
        thread_.join(); // the earlier run has ended: this returns at once
    finished_.store(false, std::memory_order_release);
    running_.store(true, std::memory_order_release);
    try {
        thread_ = std::thread(&Thread::trampoline, this);
    } catch (const std::system_error&) {
        running_.store(false, std::memory_order_release);
        running_.notify_all();
        hasHandle_ = false;
        return false;
    }
    hasHandle_ = true;
    return true;
}

bool Thread::join() {
    if (onWorker())
        return false;
    {
        std::lock_guard<std::mutex> guard(handleMutex_);
        if (!hasHandle_)
            return false;
    }
    // Wait without holding the handle lock, so the worker may still release its handle.
    waitUntilStopped();
    return true;
}

void Thread::closeHandle() {
    std::lock_guard<std::mutex> guard(handleMutex_);
    if (thread_.joinable() && !running_.load(std::memory_order_acquire))
        thread_.join(); // ended already: releases the thread at once
    hasHandle_ = false;
    finished_.store(true, std::memory_order_release);
}

} // namespace orvik
