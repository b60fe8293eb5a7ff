#pragma once

namespace orvik::os {

// Sets flush-to-zero and denormals-are-zero on the calling thread, so tails of decaying
// feedback paths become exact zeros instead of slow denormal arithmetic. Returns the
// previous mode for restoreFloatingPointMode.
unsigned int enableFlushDenormals();
void restoreFloatingPointMode(unsigned int previous);
bool flushDenormalsEnabled();

// Flush-to-zero and denormals-are-zero for the lifetime of the object; the thread's
// previous mode comes back on destruction.
class ScopedFlushDenormals {
public:
    ScopedFlushDenormals() : previous_(enableFlushDenormals()) {}
    ~ScopedFlushDenormals() { restoreFloatingPointMode(previous_); }
    ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

private:
    unsigned int previous_;
};

} // namespace orvik::os
