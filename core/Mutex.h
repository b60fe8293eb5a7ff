#pragma once

#include <mutex>

namespace orvik {

// The system's lock. Re-entrant: the owning thread may lock it again and must unlock as
// often (the settings load saves while holding it).
class Mutex {
public:
    Mutex() = default;
    virtual ~Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    // Waits until the lock is held; always true.
    virtual bool lock();
    // Takes the lock without waiting; true when it is now held.
    virtual bool tryLock();
    // Releases one level of the calling thread's hold; always true.
    virtual bool unlock();

private:
    std::recursive_mutex mutex_;
};

// Holds a Mutex for a scope.
using MutexLock = std::lock_guard<Mutex>;

} // namespace orvik
