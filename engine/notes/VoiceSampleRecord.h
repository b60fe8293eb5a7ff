#pragma once

#include <cstdint>

namespace orvik {

// What the note handling publishes for one voice and one sample; the other
// voice modules read it through the buffer pool.
struct VoiceSampleRecord {
    float keyPosition = 0.0f;  // note number / 127, with glide, bend, tuning
    int32_t oscRetrigger = 0;  // 1: restart the oscillators' phases
    int32_t gate = 0;          // 1: note start or retrigger, 2: release
    int32_t lfoRestart = 0;    // 1: restart the LFOs
};

} // namespace orvik
