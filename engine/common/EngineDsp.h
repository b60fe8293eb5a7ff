#pragma once

#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdint>

namespace orvik {

// In place: each value x becomes the table value at clamp(x, 0, 1) x (tableSize - 1),
// linearly interpolated. Works in groups of 4, so ceil(count / 4) x 4 values are
// transformed: the buffer needs the pool's 4 floats of slack.
void interpolateTable(float* buffer, const float* table, uint32_t tableSize, uint64_t count);

// True when every one of the n values has the bits of the first (false for
// n <= 0): a control that holds still for the block.
inline bool isSteadyRow(const float* row, int n) {
    if (n <= 0)
        return false;
    uint32_t differs = 0;
    const uint32_t first = std::bit_cast<uint32_t>(row[0]);
    int i = 1;
#if defined(__SSE2__)
    // Sixteen values a pass into four accumulators: every value's bits are compared
    // all the same, in fewer instructions than the compiler's own loop takes.
    const __m128i f = _mm_set1_epi32(static_cast<int>(first));
    __m128i a0 = _mm_setzero_si128(), a1 = a0, a2 = a0, a3 = a0;
    for (; i + 16 <= n; i += 16) {
        const auto* p = reinterpret_cast<const __m128i*>(row + i);
        a0 = _mm_or_si128(a0, _mm_xor_si128(_mm_loadu_si128(p), f));
        a1 = _mm_or_si128(a1, _mm_xor_si128(_mm_loadu_si128(p + 1), f));
        a2 = _mm_or_si128(a2, _mm_xor_si128(_mm_loadu_si128(p + 2), f));
        a3 = _mm_or_si128(a3, _mm_xor_si128(_mm_loadu_si128(p + 3), f));
    }
    const __m128i any = _mm_or_si128(_mm_or_si128(a0, a1), _mm_or_si128(a2, a3));
    differs = _mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) != 0xFFFF ? 1u : 0u;
#endif
    for (; i < n; ++i)
        differs |= std::bit_cast<uint32_t>(row[i]) ^ first;
    return differs == 0;
}

// True when the sum of |x| over count samples is at most 0.01.
bool isSilent(const float* buffer, uint64_t count);

// Writes each of the count source values factor times in a row (zero-order hold).
void repeatSamples(int count, int factor, const float* source, float* destination);

// Removes element index of an array of count elements by moving the later ones down.
void eraseAt(uint32_t* array, int index, int count);

// Windows of designLowpassFir.
enum FirWindow : int { kFirBlackman = 1, kFirHann = 2, kFirHamming = 3 };

// Windowed-sinc low-pass: out[i] = sinc[i] x window[i]; cutoff is a fraction of the
// sample rate (0.0625 = one sixteenth). Another window id leaves the sinc unwindowed.
void designLowpassFir(float* out, int taps, int window, double cutoff);

// Cutoff coefficients of the filters are tuned at 44100 Hz: at another rate they
// are multiplied by this factor (44100 / rate; 1 at 44100 or an unset rate).
inline float cutoffRateScale(int sampleRate) {
    return (sampleRate == 44100 || sampleRate <= 0) ? 1.0f : 44100.0f / static_cast<float>(sampleRate);
}

// A cutoff coefficient tuned at 44100 Hz, carried to another rate by `scale`
// (cutoffRateScale) and held at `top`, the largest coefficient its table reaches
// at 44100 Hz. Below that rate the scaled value could pass it, which puts the
// cutoff beyond half the rate, where the filter's recursion is no longer stable;
// held there, the cutoff stays as close to half the rate as the design allows.
inline float rateScaledCutoff(float coefficient, float scale, float top) {
    const float c = coefficient * scale;
    return c < top ? c : top;
}

// Reads a table of bare numbers at x in 0..1: position x x (size - 1), linear
// interpolation, the neighbour of the last entry being entry 0 (weight 0 at x = 1).
inline float readWrapped(const float* table, int size, float x) {
    const float p = x * static_cast<float>(size - 1);
    int k = static_cast<int>(p);
    if (k < 0)
        k = 0;
    if (k > size - 1)
        k = size - 1;
    const int next = k + 1 < size ? k + 1 : 0;
    return table[k] + (table[next] - table[k]) * (p - static_cast<float>(k));
}

} // namespace orvik
