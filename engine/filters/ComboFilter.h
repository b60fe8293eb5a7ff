#pragma once

#include "engine/common/ZeroedBuffer.h"
#include "engine/filters/FilterModelArgs.h"

#include <cstdint>

namespace orvik {

// Feedback comb per channel: the cutoff tunes the comb from about 10 Hz to
// 10 kHz whatever the sample rate, the resonance sets the feedback, positive
// or negative by mode; the stereo modes detune the right channel slightly.
class ComboFilter {
public:
    enum Mode { MonoPlus = 0, MonoMinus = 1, StereoPlus = 2, StereoMinus = 3 };

    // Long enough for the lowest comb (0.738 × rate / 8 samples) up to about 416 kHz.
    static constexpr int kLineLength = 38400;

    // A line takes memory only as the comb first writes it: most sounds never
    // select the comb, and the 17 voices' lines would otherwise hold 10 MB.
    struct Channel {
        int32_t writePos = 0;
        bool written = false; // anything but zeros may stand in the line
        ZeroedBuffer<float> line{kLineLength};
    };

    void process(const FilterModelArgs& a);
    // Silences both lines; the write positions stay. A line the comb has not
    // written since it was last cleared is left alone, neither read nor written:
    // on some systems even a read of an untouched page takes memory.
    void clearLines();

    Channel channels[2]; // left, right
};

} // namespace orvik
