#pragma once

#include "engine/filters/FilterModelArgs.h"

#include <cstdint>

namespace orvik {

// Two- and four-pole low-pass chains run four times per sample on the held
// input. The Red modes soft-clip the first pole's resonance feedback and drive
// the output through a waveshaper; the Black modes limit the feedback only
// from below and add high-pass and band-pass outputs.
class DizerozFilter {
public:
    enum Mode { RedLP2 = 0, RedLP4 = 1, BlackLP2 = 2, BlackLP4 = 3, BlackHP4 = 4, BlackBP4 = 5 };

    struct Channel {
        int32_t mode = 0; // the mode this channel last ran; a change clears s
        float s[8] = {};  // s1-s4 the chain (section A in band-pass), s5-s8 band-pass section B
    };

    void process(const FilterModelArgs& a);
    // Clears the poles of both channels; the remembered modes stay.
    void reset();

    Channel channels[2]; // left, right
};

} // namespace orvik
