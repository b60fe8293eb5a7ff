#pragma once

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace orvik {

// Switches the calling thread's floating-point unit to flush denormal results
// (and denormal inputs) to zero. Effect tails decay towards zero through
// feedback loops; without this they spend seconds in denormal arithmetic.
// The mode stays on for the thread.
inline void enableFlushToZero() {
#if defined(__SSE__) || defined(__x86_64__)
    _mm_setcsr(_mm_getcsr() | 0x8040u); // flush-to-zero and denormals-are-zero
#endif
}

} // namespace orvik
