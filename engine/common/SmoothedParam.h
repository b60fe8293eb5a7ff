#pragma once

#include <cstdint>

namespace orvik {

class BufferPool;

// A one-pole smoother that renders a parameter into a per-block buffer. Once it
// has settled it fills the buffer once with the exact target and then costs
// nothing until the next setTarget.
class SmoothedParam {
public:
    enum State : int32_t { kIdle = 0, kGliding = 1, kFillOnce = 2 };

    SmoothedParam() { setSmoothing(44100.0f, 24.0f); }

    // Sample rate and smoothing frequency in Hz (the owner's initialisation).
    void setSmoothing(float rate, float hz);
    // A jump of 0.5 or more glides faster, at 240 Hz.
    void setTarget(float x);
    // Sets value and target at once, without gliding (initial values).
    void setImmediate(float x);
    // Renders `count` samples into the buffer; the coefficient follows sr.
    void process(uint32_t count, float sr);
    // Takes a buffer of count floats named "prm" from the pool, filled with current.
    void allocateBuffer(uint32_t count, BufferPool* pool);
    // After process: the buffer holds one value over the block (what isSteadyRow
    // would find, without reading it). A target set since may leave it false.
    bool holdsOneValue() const { return state == kIdle && buffer != nullptr; }

    float sampleRate = 44100.0f;
    float frequency = 24.0f;
    int32_t state = kIdle;
    float target = 0.0f;
    float current = 0.0f;
    float coef = 0.0f;
    float oneMinusCoef = 1.0f;
    float* buffer = nullptr;
    int32_t length = 0;
    int32_t currentLength = 0;

private:
    void setFrequency(float hz);
};

} // namespace orvik
