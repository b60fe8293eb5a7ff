/*
 * Stateless helpers that work only on the caller's arrays: table lookup, a silence test, sample
 * repetition, array removal and low-pass design. None allocates, so the caller provides room for
 * every result.
 */
#include "engine/common/EngineDsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvik {

void interpolateTable(float* buffer, const float* table, uint32_t tableSize, uint64_t count) {
    if (!buffer || !table || tableSize == 0)
        return;
    const float top = static_cast<float>(tableSize - 1);
    // Rounded up to a multiple of 4: a count of 5 transforms 8 values.
    const uint64_t padded = (count + 3) & ~uint64_t(3);
    for (uint64_t i = 0; i < padded; ++i) {
        const float x = std::min(std::max(buffer[i], 0.0f), 1.0f) * top;
        const uint32_t k = static_cast<uint32_t>(x);
        // An input of 1 lands on the last entry, which has no right neighbour to read; a table of
        // one entry always ends here.
        if (k + 1 >= tableSize) {
            buffer[i] = table[tableSize - 1];
            continue;
        }
        // With 5 entries, an input of 0.6 gives x = 2.4, so 0.6 of entry 2 plus 0.4 of entry 3.
        const float f = x - static_cast<float>(k);
        buffer[i] = table[k + 1] * f + table[k] * (1.0f - f);
    }
}

bool isSilent(const float* buffer, uint64_t count) {
    // The sum of magnitudes only grows, so testing it every 16 samples answers the
    // same as testing after each one; four partial sums keep the loop fast.
    float sum = 0.0f;
    uint64_t i = 0;
    for (; i + 16 <= count; i += 16) {
        float part[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (uint64_t j = 0; j < 16; j += 4)
            for (int k = 0; k < 4; ++k)
                part[k] += std::fabs(buffer[i + j + static_cast<uint64_t>(k)]);
        sum += (part[0] + part[1]) + (part[2] + part[3]);
        if (!(sum <= 0.01f))
            return false; // a NaN is not silence either
    }
    // Fewer than 16 values remain here. With a count of 0 the sum stays 0 and the buffer is
    // silent.
    for (; i < count; ++i)
        sum += std::fabs(buffer[i]);
    return sum <= 0.01f;
}

void repeatSamples(int count, int factor, const float* source, float* destination) {
    if (factor <= 0)
        return;
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < factor; ++j)
            *destination++ = source[i];
}

// The caller lowers its own count; the last slot keeps its old value, so removing index 0 from 7,
// 8, 9 leaves 8, 9, 9. An index outside the array changes nothing.
void eraseAt(uint32_t* array, int index, int count) {
    if (index >= 0 && index < count - 1)
        std::copy(array + index + 1, array + count, array + index);
}

void designLowpassFir(float* out, int taps, int window, double cutoff) {
    if (!out || taps <= 0)
        return;
    const double centre = (taps - 1) / 2.0;
    // A single tap would make the span 0 and the window a division by zero.
    const double span = taps > 1 ? taps - 1 : 1;
    const double pi = std::numbers::pi;
    for (int i = 0; i < taps; ++i) {
        const double d = i - centre;
        // At the centre the quotient is 0 / 0, so its limit is used. Only an odd tap count has a
        // tap there: 5 taps have centre 2, 4 taps 1.5.
        const double sinc = d == 0.0 ? 2.0 * cutoff : std::sin(2.0 * pi * cutoff * d) / (pi * d);
        double w = 1.0;
        switch (window) {
        case kFirBlackman:
            w = 0.42 - 0.5 * std::cos(2.0 * pi * i / span) + 0.08 * std::cos(4.0 * pi * i / span);
            break;
        case kFirHann:
            w = 0.5 * (1.0 - std::cos(2.0 * pi * i / span));
            break;
        case kFirHamming:
            w = 0.54 - 0.46 * std::cos(2.0 * pi * i / span);
            break;
        default:
            break;
        }
        out[i] = static_cast<float>(sinc * w);
    }
}

} // namespace orvik
