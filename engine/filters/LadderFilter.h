#pragma once

namespace orvik {

// One four-pole ladder pass for one channel: the outputs of poles 1-3, the
// shaped output of pole 4 (also the feedback source) and the previous inputs
// of the four poles. Only a step or a reset writes it, so x2, x3 and x4 always
// equal s1, s2 and s3.
struct LadderState {
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
    float y = 0.0f;
    float x1 = 0.0f, x2 = 0.0f, x3 = 0.0f, x4 = 0.0f;

    void reset() { *this = LadderState{}; }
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

// The pole coefficients of one sample from the cutoff table value g
// (already scaled for the sample rate).
struct LadderCoefficients {
    float u = 0.0f;
    float k = 0.0f;
    float p = 0.0f; // resonance compensation: the feedback is table × r × p
};

// The pole formulas hold for g from 0 to 1 (u rises from 0 to 1 with it); past 1,
// which only a rate below 44.1 kHz could reach, u turns down again and the
// ladder runs away.
inline LadderCoefficients ladderCoefficients(float g)
{
    LadderCoefficients c;
    c.u = (1.8f - 0.8f * g) * g;
    c.k = 2.0f * c.u - 1.0f;
    const float w = 1.386249f * (1.0f - c.u);
    c.p = (w * w + 6.0f * w + 12.0f) / (w * w - 6.0f * w + 12.0f);
    return c;
}

} // namespace orvik
