#pragma once

#include <cstdint>

namespace orvik {

// The engine's own time: the samples it has rendered, at its sample rate. Rules
// that look at how long ago something happened (note gaps, envelope retriggers,
// LFO restarts) read it, so a render is the same however fast it runs.
class SampleClock {
public:
    // Seconds since the engine was made, at `offset` samples into the current block.
    double seconds(int offset = 0) const { return before_ + static_cast<double>(samples_ + offset) / rate_; }
    // After each rendered block.
    void advance(int samples) { samples_ += samples; }
    // A new rate counts from the time reached so far.
    void setRate(double rate)
    {
        if (!(rate > 0.0) || rate == rate_)
            return;
        before_ = seconds();
        samples_ = 0;
        rate_ = rate;
    }

private:
    double before_ = 0.0;  // seconds reached before the last rate change
    int64_t samples_ = 0;  // samples rendered since then
    double rate_ = 44100.0;
};

} // namespace orvik
