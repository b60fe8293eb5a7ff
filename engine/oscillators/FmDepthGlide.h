#pragma once

#include <cmath>
#include <cstdint>

namespace orvik {

struct OscillatorBlock;

// The FM depth of one voice: it follows ctrlA directly, except after a note that
// retriggers a sounding envelope, when it glides from its last value (about 400
// steps per second) so the timbre does not jump.
struct FmDepthGlide {
    float value = 0.0f;
    bool active = false;

    // One sample; levelAtTrigger is envelope 1's level at its last trigger, rate
    // the glide coefficient (400 / sample rate).
    float next(float target, int32_t retrig, float levelAtTrigger, float rate) {
        if (retrig != 0 && levelAtTrigger != 0.0f)
            active = true;
        if (!active) {
            value = target;
            return value;
        }
        const float distance = target - value;
        value += distance * rate;
        if (std::fabs(distance) < 0.0001f)
            active = false;
        return value;
    }

    // Envelope 1's level at the voice's last trigger (0 when it started from silence).
    static float levelAtLastTrigger(const OscillatorBlock& b);
    // The glide coefficient per sample at the voice's sample rate.
    static float rate(const OscillatorBlock& b);
};

} // namespace orvik
