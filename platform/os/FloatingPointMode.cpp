/*
 * Turns denormal flushing on and off through the calling thread's SSE control register; without
 * SSE nothing changes and the answers are 0 or false.
 */
#include "platform/os/FloatingPointMode.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define ORVIK_HAVE_MXCSR 1
#endif

namespace orvik::os {

namespace {
#ifdef ORVIK_HAVE_MXCSR
constexpr unsigned int kFlushToZero = 0x8000;     // MXCSR bit 15
constexpr unsigned int kDenormalsAreZero = 0x0040; // MXCSR bit 6
#endif
} // namespace

unsigned int enableFlushDenormals() {
#ifdef ORVIK_HAVE_MXCSR
    unsigned int previous = _mm_getcsr();
    // OR keeps the rounding mode and exception masks: 0x1F80 becomes 0x9FC0.
    _mm_setcsr(previous | kFlushToZero | kDenormalsAreZero);
    return previous;
#else
    return 0;
#endif
}

void restoreFloatingPointMode(unsigned int previous) {
#ifdef ORVIK_HAVE_MXCSR
    // Writes the whole register, so other mode changes made since the save are undone too.
    _mm_setcsr(previous);
#else
    (void)previous;
#endif
}

bool flushDenormalsEnabled() {
#ifdef ORVIK_HAVE_MXCSR
    unsigned int mode = _mm_getcsr();
    return (mode & kFlushToZero) != 0 && (mode & kDenormalsAreZero) != 0;
#else
    return false;
#endif
}

} // namespace orvik::os
