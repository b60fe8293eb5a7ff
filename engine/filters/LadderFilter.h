#pragma once

#include "engine/filters/FilterModelArgs.h"

namespace orvik {

// One four-pole ladder pass for one channel: the outputs of poles 1-3, the
// shaped output of pole 4 (also the feedback source) and the previous inputs
// of the four poles.
struct LadderState {
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
    float y = 0.0f;
    float x1 = 0.0f, x2 = 0.0f, x3 = 0.0f, x4 = 0.0f;

    void reset() { *this = LadderState{}; }
};

// The taps of one ladder step.
struct LadderTaps {
    float x = 0.0f;  // the pole-1 input after feedback
    float o1 = 0.0f, o2 = 0.0f, o3 = 0.0f;
    float y = 0.0f;  // shaped pole-4 output
};

// Pole-4 output is soft-limited by v − v³/6 on ±1.414, so it never exceeds
// ±0.943 and the feedback loop stays bounded without any other limiter.
inline float ladderShape(float v)
{
    if (v > 1.414f) {
        v = 1.414f;
    } else if (v < -1.414f) {
        v = -1.414f;
    }
    return v - v * v * v / 6.0f;
}

// One sample through one record; fb = 0 runs the pass without feedback.
inline LadderTaps ladderStep(LadderState& s, float in, float u, float k, float fb)
{
    LadderTaps t;
    t.x = in - s.y * fb;
    t.o1 = u * (t.x + s.x1) - k * s.s1;
    t.o2 = u * (t.o1 + s.x2) - k * s.s2;
    t.o3 = u * (t.o2 + s.x3) - k * s.s3;
    const float o4 = u * (t.o3 + s.x4) - k * s.y;
    t.y = ladderShape(o4);
    s.s1 = t.o1;
    s.s2 = t.o2;
    s.s3 = t.o3;
    s.y = t.y;
    s.x1 = t.x;
    s.x2 = t.o1;
    s.x3 = t.o2;
    s.x4 = t.o3;
    return t;
}

// The pole coefficients of one sample from the cutoff table value g
// (already scaled for the sample rate).
struct LadderCoefficients {
    float u = 0.0f;
    float k = 0.0f;
    float p = 0.0f; // resonance compensation: the feedback is table × r × p
};

LadderCoefficients ladderCoefficients(float g);

// Per-sample u, k and p of a block from its cutoff row; the models then turn
// p into their feedback coefficient.
void computeLadderPoles(const FilterModelArgs& a, float* u, float* k, float* p);

} // namespace orvik
