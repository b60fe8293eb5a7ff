#pragma once

#include <mutex>

namespace vstgui {

// The lock a frame carries for the editor: held while the views are rebuilt, tried by a
// paint that must not draw half-built views. Re-entrant; any thread may take it.
class FrameLock {
public:
    FrameLock() = default;
    FrameLock(const FrameLock&) = delete;
    FrameLock& operator=(const FrameLock&) = delete;

    bool lock() {
        mutex_.lock();
        return true;
    }
    bool tryLock() { return mutex_.try_lock(); }
    bool unlock() {
        mutex_.unlock();
        return true;
    }
    // Standard lockable names, for std::lock_guard and std::unique_lock.
    bool try_lock() { return tryLock(); }

private:
    std::recursive_mutex mutex_;
};

} // namespace vstgui
