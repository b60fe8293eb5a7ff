#pragma once

#include "engine/filters/FilterModelArgs.h"

namespace orvik {

// Two-pole state-variable filter run four times per sample on the held input,
// averaging the selected node: low-pass, band-pass, high-pass or notch.
class RazerozFilter {
public:
    enum Mode { LP2 = 0, BP2 = 1, HP2 = 2, Notch = 3 };

    struct Channel {
        float lp = 0.0f;
        float hp = 0.0f;
        float bp = 0.0f;
        float notch = 0.0f;
    };

    void process(const FilterModelArgs& a);
    void reset();

    Channel channels[2]; // left, right
};

} // namespace orvik
