/*
 * Forwards lock, tryLock and unlock to the std::recursive_mutex in mutex_.
 */
#include "core/Mutex.h"

namespace orvik {

bool Mutex::lock() {
    mutex_.lock();
    return true;
}

bool Mutex::tryLock() { return mutex_.try_lock(); }

bool Mutex::unlock() {
    mutex_.unlock();
    return true;
}

} // namespace orvik
