#pragma once

// Tells from the host's song position, block by block, when its transport has
// stopped: a VST 2 host reports no stop itself. The position must have moved once
// and then stood still for more than seven blocks; the stop takes effect in the
// block after that. Processing thread only.

#include <cstdint>

namespace orvik {

struct TransportWatch {
    enum State : int32_t { First = 0, Waiting = 1, Moving = 2, Stopped = 3 };

    int32_t transportState = First;
    int32_t unchangedBlocks = 0;
    double lastPosition = 0.0;

    // One block's song position; true in the block where the stop takes effect.
    bool advance(double position)
    {
        switch (transportState) {
        case First:
            transportState = Waiting;
            lastPosition = position;
            return false;
        case Waiting:
            if (position != lastPosition) {
                transportState = Moving;
                unchangedBlocks = 0;
                lastPosition = position;
            }
            return false;
        case Moving:
            if (position != lastPosition) {
                unchangedBlocks = 0;
                lastPosition = position;
            } else if (++unchangedBlocks > 7) {
                transportState = Stopped;
                unchangedBlocks = 0;
            }
            return false;
        default:
            transportState = Waiting;
            return true;
        }
    }
};

} // namespace orvik
