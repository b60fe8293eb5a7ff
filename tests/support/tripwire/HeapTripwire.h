#pragma once

// Counts heap allocations made on the calling thread while armed. A test binary
// that links this replaces the global operator new and delete (every form), so
// only binaries that watch the heap link it.

namespace orvik::test {

class HeapTripwire {
public:
    // Arms the tripwire for this thread until destruction.
    HeapTripwire();
    ~HeapTripwire();
    HeapTripwire(const HeapTripwire&) = delete;
    HeapTripwire& operator=(const HeapTripwire&) = delete;

    // Allocations on this thread since construction.
    int allocations() const;

private:
    int start_;
};

} // namespace orvik::test
