#include "engine/steppers/StepperStep.h"

#include <algorithm>
#include <cmath>

namespace orvik {

void StepperStep::rebuild() {
    if (hold) {
        // A jump from start to end at crvX, kept off the very edges of the step.
        const float a = std::min(std::max(crvX, 0.01f), 0.95f) * static_cast<float>(kTableSize);
        for (int k = 0; k < kTableSize; ++k)
            shape[static_cast<size_t>(k)] = static_cast<float>(k) >= a ? end : start;
    } else {
        // A cubic Bezier whose two inner control points are both (crvX, crvY).
        curveX[0] = 0.0f;
        curveY[0] = start;
        float t = 0.0f;
        for (int k = 1; k <= kCurvePoints - 2; ++k) {
            t += 0.025f;
            const float u = 1.0f - t;
            curveX[static_cast<size_t>(k)] = 3.0f * t * u * crvX + t * t * t;
            curveY[static_cast<size_t>(k)] = u * u * u * start + 3.0f * t * u * crvY + t * t * t * end;
        }
        curveX[kCurvePoints - 1] = 1.0f;
        curveY[kCurvePoints - 1] = end;
        const bool flat = start == crvY && crvY == end;
        for (int k = 0; k < kTableSize; ++k) {
            float& out = shape[static_cast<size_t>(k)];
            if (flat) {
                out = start;
                continue;
            }
            const float x = static_cast<float>(k) * 0.015873017f; // k / 63
            out = end; // past the last point (rounding at x = 1)
            for (int j = 0; j + 1 < kCurvePoints; ++j) {
                const float x0 = curveX[static_cast<size_t>(j)];
                const float x1 = curveX[static_cast<size_t>(j + 1)];
                if (x >= x0 && x <= x1) {
                    const float y0 = curveY[static_cast<size_t>(j)];
                    const float y1 = curveY[static_cast<size_t>(j + 1)];
                    // A segment of no width (the curve's end points can meet) takes its first value.
                    out = x1 > x0 ? y0 + (y1 - y0) * ((x - x0) / (x1 - x0)) : y0;
                    break;
                }
            }
        }
    }
    // r = 2 and 4 play the shape that many times, each ending on its last point;
    // r = 1 and 3 start it again on the final entry.
    const int r = std::clamp(static_cast<int>(repeats), 1, 4);
    int a = 0;
    for (int k = 0; k < kTableSize; ++k) {
        float value = shape[static_cast<size_t>(a)];
        a += r;
        if (a > kTableSize - 2) {
            value = shape[kTableSize - 1];
            a = 0;
        }
        table[static_cast<size_t>(k)] = value;
    }
}

float StepperStep::lookup(float phase) const {
    const float x = std::clamp(phase, 0.0f, 1.0f) * static_cast<float>(kTableSize - 1);
    const int k = std::min(static_cast<int>(x), kTableSize - 1);
    if (start == end || hold)
        return table[static_cast<size_t>(k)];
    const float f = x - static_cast<float>(k);
    return (1.0f - f) * table[static_cast<size_t>(k)] + f * table[static_cast<size_t>((k + 1) % kTableSize)];
}

} // namespace orvik
