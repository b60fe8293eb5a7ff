#pragma once

#include <cstddef>
#include <cstdint>

namespace orvik {

// One single-cycle table: 4096 points stored as (value, slope) pairs, so that a
// read is one multiply-add. The slope of the last point leads back to point 0.
inline constexpr int cyclePoints = 4096;
inline constexpr int cycleFloats = 2 * cyclePoints;
inline constexpr float cyclePhaseRange = 4096.0f;

// Reads a cycle at phase x (0 <= x < 4096), linearly interpolated.
inline float readCycle(const float* cycle, float x) {
    const int i = static_cast<int>(x);
    const float f = x - static_cast<float>(i);
    const float* p = cycle + ((2 * i) & (cycleFloats - 1));
    return p[0] + f * p[1];
}

// Reads a cycle at phase x shifted by `shift` table floats (two per point); the
// shifted read keeps the fraction of the unshifted one. Odd shifts are rounded
// down to whole points so a value is never read as a slope.
inline float readCycleShifted(const float* cycle, float x, int32_t shift) {
    const int i = static_cast<int>(x);
    const float f = x - static_cast<float>(i);
    const float* p = cycle + ((2 * i + (shift & ~1)) & (cycleFloats - 1));
    return p[0] + f * p[1];
}

// Stores `values` (4096 points) as a cycle with slopes.
void storeCycle(const double* values, float* cycle);

} // namespace orvik
