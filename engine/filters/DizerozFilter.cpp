#include "engine/filters/DizerozFilter.h"

#include "engine/filters/FilterTables.h"
#include "engine/filters/FlushTiny.h"
#include "engine/filters/LadderFilter.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace orvik {

namespace {

// Output shaper of the Red modes over 0..1, centred on 0.5; straight (slope
// 2.713) between 0.32 and 0.68, so small signals pass undistorted.
constexpr float kOutputShaper[20] = {
    -1.0f,    -0.9826f, -0.941f,  -0.8727f, -0.7758f, -0.6504f, -0.5f,   -0.3571f, -0.2143f, -0.0714f,
    0.0714f,  0.2143f,  0.3571f,  0.5f,     0.6504f,  0.7758f,  0.8727f, 0.941f,   0.9826f,  1.0f,
};

// Feedback scale by the resonance (or the top-end pull).
constexpr float kFeedbackScale[kFilterCurvePoints] = {
    0.0f,    0.0453f, 0.0773f, 0.1019f, 0.1212f, 0.1372f, 0.1503f, 0.1614f, 0.1708f, 0.1788f, 0.1856f,
    0.1915f, 0.1967f, 0.2011f, 0.205f,  0.2085f, 0.2115f, 0.2143f, 0.217f,  0.2194f, 0.2218f, 0.2243f,
    0.2268f, 0.2295f, 0.2325f, 0.2358f, 0.2396f, 0.244f,  0.2491f, 0.2553f, 0.2627f, 0.2715f,
};

// Feedback at full resonance by cutoff, per family; with the resonance the
// feedback blends from the curve's value at the top of the range.
constexpr float kRedFeedback[kFilterCurvePoints] = {
    4.9181f, 5.1436f, 5.3237f, 5.4557f, 5.5451f, 5.5959f, 5.6096f, 5.5943f, 5.5494f, 5.4842f, 5.3984f,
    5.2995f, 5.1886f, 5.0707f, 4.9481f, 4.8236f, 4.6996f, 4.5781f, 4.4612f, 4.3502f, 4.246f,  4.1498f,
    4.0625f, 3.9853f, 3.9185f, 3.8624f, 3.8172f, 3.7831f, 3.7603f, 3.7489f, 3.7488f, 3.76f,
};
constexpr float kBlackFourPoleFeedback[kFilterCurvePoints] = {
    4.3583f, 4.5346f, 4.6781f, 4.7856f, 4.8622f, 4.9093f, 4.9292f, 4.9265f, 4.9018f, 4.861f,  4.8046f,
    4.7376f, 4.6615f, 4.5793f, 4.4935f, 4.4059f, 4.3183f, 4.2323f, 4.1497f, 4.0713f, 3.998f,  3.9305f,
    3.8696f, 3.8161f, 3.7705f, 3.7327f, 3.7031f, 3.6819f, 3.669f,  3.6646f, 3.6686f, 3.681f,
};
constexpr float kBlackTwoPoleFeedback[kFilterCurvePoints] = {
    3.0037f, 3.4292f, 3.7958f, 4.0994f, 4.3461f, 4.5406f, 4.6835f, 4.7855f, 4.8442f, 4.8722f, 4.8677f,
    4.8411f, 4.7926f, 4.7291f, 4.6536f, 4.5691f, 4.4794f, 4.3869f, 4.2941f, 4.203f,  4.1154f, 4.0327f,
    3.9561f, 3.8873f, 3.827f,  3.7756f, 3.7338f, 3.702f,  3.6807f, 3.67f,   3.67f,   3.681f,
};

// The high-pass and band-pass resonance is pulled up over the last few cutoff
// steps, where the chain's own peak would otherwise fade.
constexpr int kTopEndPoints = 128;
constexpr float kTopEndRise[] = {0.0019f, 0.0048f, 0.0105f, 0.0225f, 0.05f, 0.1245f, 1.0f};

constexpr std::array<float, kTopEndPoints> buildTopEndPull()
{
    std::array<float, kTopEndPoints> t{};
    std::copy(std::begin(kTopEndRise), std::end(kTopEndRise), t.end() - std::size(kTopEndRise));
    return t;
}

constexpr std::array<float, kTopEndPoints> kTopEndPull = buildTopEndPull();

// Red input drive: the resonance weights in a cutoff-dependent input level
// (full level at zero resonance, the drive curve at full resonance).
constexpr float kDriveWeight[kFilterCurvePoints] = {
    0.0f,    0.0002f, 0.0004f, 0.0007f, 0.001f,  0.0013f, 0.0017f, 0.0022f, 0.0028f, 0.0036f, 0.0046f,
    0.0056f, 0.0071f, 0.0089f, 0.011f,  0.0137f, 0.0169f, 0.0208f, 0.0256f, 0.0314f, 0.0386f, 0.0476f,
    0.0588f, 0.0729f, 0.0909f, 0.114f,  0.1451f, 0.1882f, 0.2508f, 0.3524f, 0.5473f, 1.0f,
};
constexpr float kDriveCurve[kFilterCurvePoints] = {
    1.0f,    1.0003f, 1.0006f, 0.9995f, 0.9982f, 0.9952f, 0.9918f, 0.9868f, 0.9806f, 0.9732f, 0.9636f,
    0.952f,  0.9383f, 0.9218f, 0.9018f, 0.8773f, 0.8473f, 0.8104f, 0.7622f, 0.6992f, 0.6136f, 0.5046f,
    0.3976f, 0.3189f, 0.2654f, 0.2282f, 0.2017f, 0.1828f, 0.1694f, 0.16f,   0.1538f, 0.15f,
};

constexpr float kBlackRest = 3.681f; // the Black curves' value at the top, used at zero resonance
constexpr float kRedRest = 3.76f;

float curve(const float* table, float v) { return readFilterTable(table, kFilterCurvePoints, v); }

// Feedback before the 1 / (1 − g) compensation: the curve blended towards its
// resting value by o, scaled by F(o).
float feedbackLevel(const float* table, float rest, float c, float o)
{
    return (curve(table, c) * o + rest * (1.0f - o)) * curve(kFeedbackScale, o);
}

float compensate(float l, float g) { return l / (1.0f - g) + l; }

struct SoftPole {
    static float shape(float z) { return ladderShape(z); }
};
struct HardPole {
    static float shape(float z) { return std::max(z, -1.0f); }
};

// One sub-step of a chain of Poles poles on s; the first carries the feedback
// k × (s1 − s2), s2 taken before this sub-step.
template <int Poles, class First>
inline void chainStep(float* s, float g, float k, float in)
{
    s[0] += g * (First::shape(k * (s[0] - s[1])) + in - s[0]);
    for (int p = 1; p < Poles; ++p) {
        s[p] += g * (s[p - 1] - s[p]);
    }
}

float redOutput(float pole) { return readFilterTable(kOutputShaper, 20, 0.8f * pole + 0.5f); }

// One output sample of a channel in mode M, input x.
template <int M>
inline float channelSample(float* s, float x, float g, float k, float m, float drive)
{
    float sum = 0.0f;
    switch (M) {
    case DizerozFilter::RedLP2:
        for (int j = 0; j < 4; ++j) {
            chainStep<2, SoftPole>(s, g, k, 1.2f * drive * x);
            sum += redOutput(s[1]);
        }
        return 0.095f * sum;
    case DizerozFilter::RedLP4:
        for (int j = 0; j < 4; ++j) {
            chainStep<4, SoftPole>(s, g, k, 1.2f * drive * x);
            sum += redOutput(s[3]);
        }
        return 0.095f * sum;
    case DizerozFilter::BlackLP2:
        for (int j = 0; j < 4; ++j) {
            chainStep<2, HardPole>(s, g, k, x);
            sum += s[1];
        }
        return 0.25f * sum;
    case DizerozFilter::BlackLP4:
        for (int j = 0; j < 4; ++j) {
            chainStep<4, HardPole>(s, g, k, 1.2f * x);
            sum += s[3];
        }
        return 0.21f * sum;
    case DizerozFilter::BlackHP4:
        for (int j = 0; j < 4; ++j) {
            chainStep<4, HardPole>(s, g, k, 1.2f * x);
            sum += x - 0.83f * s[3];
        }
        return 0.23f * sum;
    default: {
        // Band-pass: the high-pass chain (feedback m) feeds a low-pass chain
        // (feedback k) that holds its output as a constant input.
        float high = 0.0f;
        for (int j = 0; j < 4; ++j) {
            chainStep<4, HardPole>(s, g, m, 1.2f * x);
            high += x - 0.83f * s[3];
        }
        high *= 0.252f;
        for (int j = 0; j < 4; ++j) {
            chainStep<4, HardPole>(s + 4, g, k, high);
            sum += s[7];
        }
        return 0.21f * sum;
    }
    }
}

// Both channels in one pass: their recursions are independent, so the two
// chains overlap instead of each waiting on its own sub-steps.
template <int M>
void runChannels(DizerozFilter::Channel* ch, const FilterModelArgs& a)
{
    const float* g = a.work[0];
    const float* k = a.work[1];
    const float* m = a.work[2];
    const float* drive = a.work[3];
    float* left = ch[0].s;
    float* right = ch[1].s;
    for (int i = 0; i < a.n; ++i) {
        if (a.resetAt(i)) {
            std::fill(left, left + 8, 0.0f);
            std::fill(right, right + 8, 0.0f);
        }
        a.outL[i] = channelSample<M>(left, a.inL[i], g[i], k[i], m[i], drive[i]);
        a.outR[i] = channelSample<M>(right, a.inR[i], g[i], k[i], m[i], drive[i]);
        flushTiny(left, 8);
        flushTiny(right, 8);
    }
}

} // namespace

void DizerozFilter::reset()
{
    for (Channel& ch : channels) {
        std::fill(std::begin(ch.s), std::end(ch.s), 0.0f);
    }
}

void DizerozFilter::process(const FilterModelArgs& a)
{
    const int mode = std::clamp(a.mode, 0, static_cast<int>(BlackBP4));
    float* g = a.work[0];
    float* k = a.work[1];
    float* m = a.work[2];
    float* drive = a.work[3];
    // Scaled at every rate (also 44100, where the factor is exactly 1).
    const float rateScale = 44100.0f / static_cast<float>(a.sampleRate > 0 ? a.sampleRate : 44100);
    for (int i = 0; i < a.n; ++i) {
        const float c = a.cutoff[i];
        const float r = a.resonance[i];
        const float gi = razerozCutoff(c, rateScale);
        float l = 0.0f;
        float mi = 0.0f;
        switch (mode) {
        case RedLP2:
        case RedLP4: l = feedbackLevel(kRedFeedback, kRedRest, c, r); break;
        case BlackLP2: l = feedbackLevel(kBlackTwoPoleFeedback, kBlackRest, c, r); break;
        case BlackLP4: l = feedbackLevel(kBlackFourPoleFeedback, kBlackRest, c, r); break;
        case BlackHP4: {
            const float h = readFilterTable(kTopEndPull.data(), kTopEndPoints, c);
            l = feedbackLevel(kBlackFourPoleFeedback, kBlackRest, c, (1.0f - h) * r + 0.62f * h);
            break;
        }
        default: {
            const float b = 0.62f * readFilterTable(kTopEndPull.data(), kTopEndPoints, c);
            mi = compensate(feedbackLevel(kBlackFourPoleFeedback, kBlackRest, c, b), gi);
            l = feedbackLevel(kBlackFourPoleFeedback, kBlackRest, c, r);
            break;
        }
        }
        g[i] = gi;
        k[i] = compensate(l, gi);
        m[i] = mi;
        const float v = curve(kDriveWeight, r);
        drive[i] = curve(kDriveCurve, c) * v + (1.0f - v);
    }

    for (Channel& ch : channels) {
        if (ch.mode != mode) {
            std::fill(std::begin(ch.s), std::end(ch.s), 0.0f);
            ch.mode = mode;
        }
    }
    switch (mode) {
    case RedLP2: runChannels<RedLP2>(channels, a); break;
    case RedLP4: runChannels<RedLP4>(channels, a); break;
    case BlackLP2: runChannels<BlackLP2>(channels, a); break;
    case BlackLP4: runChannels<BlackLP4>(channels, a); break;
    case BlackHP4: runChannels<BlackHP4>(channels, a); break;
    default: runChannels<BlackBP4>(channels, a); break;
    }
}

} // namespace orvik
