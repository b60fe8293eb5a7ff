#pragma once

#include <atomic>
#include <type_traits>

namespace orvik {

// Access to a plain value that one thread writes while others read it without a lock
// (the core's current values and the like). Each load and store is whole, never torn,
// but orders nothing around it: a reader may see a slightly older value, never a mix
// of two. Both sides of a shared value go through these; on x86-64 each is one move,
// the same instruction a plain access compiles to.
template <class T>
T loadRelaxed(const T& shared) {
    static_assert(std::is_trivially_copyable_v<T> && std::atomic_ref<T>::is_always_lock_free);
    // atomic_ref takes no const object; the load writes nothing.
    return std::atomic_ref<T>(const_cast<T&>(shared)).load(std::memory_order_relaxed);
}

template <class T>
void storeRelaxed(T& shared, T value) {
    static_assert(std::is_trivially_copyable_v<T> && std::atomic_ref<T>::is_always_lock_free);
    std::atomic_ref<T>(shared).store(value, std::memory_order_relaxed);
}

} // namespace orvik
