#pragma once

namespace orvik {

// Helpers for circular delay lines written at a write index that advances one
// sample at a time. Every read distance is clamped to the line's length minus 2,
// so neither a long synced time at a slow tempo nor a modulated distance can
// reach outside the line.

inline float clampDelayDistance(float distance, int length) {
    const float longest = static_cast<float>(length - 2);
    if (!(distance > 0.0f)) // also catches NaN
        return 0.0f;
    return distance < longest ? distance : longest;
}

// A write index left beyond a line that became shorter wraps back into it.
inline int wrapWriteIndex(int index, int length) {
    if (length <= 0)
        return 0;
    if (index < 0 || index >= length)
        index %= length;
    return index < 0 ? index + length : index;
}

inline int advanceWriteIndex(int index, int length) {
    return ++index >= length ? 0 : index;
}

// Linear read `distance` samples behind the write index, blending towards the
// sample one further back.
inline float readLinear(const float* line, int length, int write, float distance) {
    distance = clampDelayDistance(distance, length);
    const int k = static_cast<int>(distance);
    const float frac = distance - static_cast<float>(k);
    int p = write - k;
    if (p < 0)
        p += length;
    int q = p - 1;
    if (q < 0)
        q += length;
    return (1.0f - frac) * line[p] + frac * line[q];
}

// Four-point cubic Hermite (Catmull-Rom) read `distance` samples behind the write
// index; the neighbours wrap around the line.
inline float readCubic(const float* line, int length, int write, float distance) {
    double r = static_cast<double>(write) - clampDelayDistance(distance, length);
    if (r < 0.0)
        r += length;
    const int k = static_cast<int>(r);
    const float f = static_cast<float>(r - k);
    const auto at = [&](int i) { return line[i < 0 ? i + length : (i >= length ? i - length : i)]; };
    const float xm1 = at(k - 1), x0 = at(k), x1 = at(k + 1), x2 = at(k + 2);
    return (((((x0 - x1) * 1.5f + (x2 - xm1) * 0.5f) * f + (xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2)) * f +
             (x1 - xm1) * 0.5f) *
            f) +
           x0;
}

} // namespace orvik
