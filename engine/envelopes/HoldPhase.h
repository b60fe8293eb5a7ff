#pragma once

#include <cmath>
#include <limits>

namespace orvik {

// The phase after `count` steps of `phase += step` in float, each sum rounded,
// bit for bit as the step-by-step loop leaves it, in a few operations per
// binade instead of one per sample. Within a binade every sum of a positive
// phase rounds to the same increment (the step to the nearest multiple of the
// binade's spacing), unless the step lies exactly half-way between two
// multiples, where the rounding to even depends on the phase: those steps, the
// ones near a binade's top and any phase that is not a positive normal number
// run one by one.
inline float advancePhase(float phase, float step, int count)
{
    while (count > 0) {
        if (!(phase >= std::numeric_limits<float>::min()) || !(step > 0.0f) || !std::isfinite(phase + step)) {
            phase += step;
            --count;
            continue;
        }
        int exponent = 0;
        std::frexp(phase, &exponent);                                         // phase in [2^(e-1), 2^e)
        const double top = std::ldexp(1.0, exponent);                           // the binade's end
        const double spacing = std::ldexp(1.0, exponent - std::numeric_limits<float>::digits);
        const double delta = static_cast<double>(phase + step) - static_cast<double>(phase);
        if (std::fabs(static_cast<double>(step) - delta) == 0.5 * spacing) {
            phase += step; // half-way: rounds to even, which depends on the phase
            --count;
            continue;
        }
        if (delta == 0.0) {
            return phase; // every later sum rounds back to the phase
        }
        // Steps whose sum stays a spacing below the top: exactly phase + k delta.
        const double room = std::floor((top - spacing - static_cast<double>(phase)) / delta);
        const int run = room < 1.0 ? 0 : room < count ? static_cast<int>(room) : count;
        if (run == 0) {
            phase += step;
            --count;
            continue;
        }
        phase = static_cast<float>(static_cast<double>(phase) + run * delta);
        count -= run;
    }
    return phase;
}

} // namespace orvik
