#pragma once

#include <cstddef>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

#include "platform/os/System.h"

namespace orvik {

// A fixed array of zero-initialised T (zero bits) that takes memory only as its
// pages are first written: a comb line or a block buffer sized for the longest case
// costs only what a sound actually uses. Throws std::bad_alloc when the system
// refuses. Move-only; the storage never moves, so spans over it stay valid.
template <class T>
class ZeroedBuffer {
    static_assert(std::is_trivially_copyable_v<T>, "zero bits must be a valid T");

public:
    explicit ZeroedBuffer(std::size_t count) : count_(count) {
        if (count_ == 0)
            return;
        data_ = static_cast<T*>(os::allocateZeroedMemory(count_ * sizeof(T)));
        if (!data_)
            throw std::bad_alloc();
    }
    ~ZeroedBuffer() { os::freeZeroedMemory(data_, count_ * sizeof(T)); }
    ZeroedBuffer(ZeroedBuffer&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), count_(std::exchange(other.count_, 0)) {}
    ZeroedBuffer& operator=(ZeroedBuffer&& other) noexcept {
        if (this != &other) {
            os::freeZeroedMemory(data_, count_ * sizeof(T));
            data_ = std::exchange(other.data_, nullptr);
            count_ = std::exchange(other.count_, 0);
        }
        return *this;
    }
    ZeroedBuffer(const ZeroedBuffer&) = delete;
    ZeroedBuffer& operator=(const ZeroedBuffer&) = delete;

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return count_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + count_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + count_; }
    operator std::span<T>() { return {data_, count_}; }
    operator std::span<const T>() const { return {data_, count_}; }

private:
    T* data_ = nullptr;
    std::size_t count_ = 0;
};

} // namespace orvik
