#pragma once

namespace orvik {

// A stereo state-variable filter run twice per sample (2x iteration), its
// frequency taken per sample from a control 0..1 through a note table.
class SvfStage {
public:
    enum Type { LowPass = 0, BandPass = 1, HighPass = 2, Notch = 3 };

    // type selects the output of both channels; an unknown type keeps the
    // previous selection. work is scratch space of n floats.
    void process(int n, int sampleRate, const float* inLeft, const float* inRight, float* outLeft,
                 float* outRight, float* work, const float* control, float damping, int type);

    void reset() {
        left_ = Channel{left_.output};
        right_ = Channel{right_.output};
    }

private:
    enum Slot { SlotLow = 0, SlotHigh = 1, SlotBand = 2, SlotNotch = 3 };

    struct Channel {
        int output = SlotLow;
        float state[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // low, high, band, notch
    };

    static void run(Channel& c, int n, const float* in, float* out, const float* f, float q);

    Channel left_;
    Channel right_;
};

} // namespace orvik
