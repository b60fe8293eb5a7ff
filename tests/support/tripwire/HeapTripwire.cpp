/*
 * Replaces the global operator new and delete and counts allocations on threads where a
 * HeapTripwire is alive. The new forms pass through allocate or allocateAligned, which count
 * before they ask the C library for memory, and the delete forms end in free. Direct calls to
 * malloc are not counted.
 */
#include "support/tripwire/HeapTripwire.h"

#include <cstdlib>
#include <new>

namespace {

// A depth rather than a flag, so tripwires may nest and the inner one's end leaves the outer
// armed. Both counters belong to one thread, so build, read and destroy a tripwire on the same
// thread.
thread_local int armedDepth = 0;
thread_local int allocationsWhileArmed = 0;

void* allocate(std::size_t size)
{
    if (armedDepth > 0)
        ++allocationsWhileArmed;
    // A request for zero bytes must still yield a distinct pointer, and malloc(0) may return null.
    return std::malloc(size ? size : 1);
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (armedDepth > 0)
        ++allocationsWhileArmed;
    const auto a = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc traditionally demands: 100 bytes
    // at alignment 64 become 128. Zero bytes become one whole alignment unit.
    const std::size_t rounded = (size + a - 1) / a * a;
    return std::aligned_alloc(a, rounded ? rounded : a);
}

// Separates the throwing forms from the nothrow ones, which hand the null on to the caller.
void* orThrow(void* p)
{
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace

namespace orvik::test {

// The running count is never reset; each object subtracts the value it started from, so an outer
// tripwire also includes what an inner one saw.
HeapTripwire::HeapTripwire() : start_(allocationsWhileArmed) { ++armedDepth; }
HeapTripwire::~HeapTripwire() { --armedDepth; }
int HeapTripwire::allocations() const { return allocationsWhileArmed - start_; }

} // namespace orvik::test

void* operator new(std::size_t size) { return orThrow(allocate(size)); }
void* operator new[](std::size_t size) { return orThrow(allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return orThrow(allocateAligned(size, a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return orThrow(allocateAligned(size, a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateAligned(size, a);
}

// Memory from malloc and from aligned_alloc is released by the same free, so size and alignment
// can be ignored.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
