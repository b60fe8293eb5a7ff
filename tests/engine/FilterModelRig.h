#pragma once

#include "engine/filters/FilterModelArgs.h"

#include "support/AudioMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace orvik::test {

// Lets the calling thread compute with denormal numbers for the guard's life,
// so a test sees what a model does on a thread that does not flush them
// (earlier tests in the binary may have switched flushing on).
class DenormalsAllowed {
public:
#if defined(__SSE__) || defined(__x86_64__)
    DenormalsAllowed() : previous_(_mm_getcsr()) { _mm_setcsr(previous_ & ~0x8040u); }
    ~DenormalsAllowed() { _mm_setcsr(previous_); }

private:
    unsigned int previous_;
#endif
};

// Loud noise for a while, then silence: exercises a model's extremes and its decay.
inline std::vector<float> burstThenSilence(std::size_t burst, std::size_t total, float amplitude)
{
    std::vector<float> s(total, 0.0f);
    uint32_t x = 1;
    for (std::size_t i = 0; i < burst && i < total; ++i) {
        x = x * 1664525u + 1013904223u;
        s[i] = 2.0f * amplitude * (static_cast<float>(x >> 8) / 16777216.0f - 0.5f);
    }
    return s;
}

// Buffers for running one filter model over a long signal, block by block.
struct ModelRig {
    static constexpr int kBlock = 128;
    int sampleRate = 44100;
    bool channelsMatch = true; // both channels see the same input and must agree
    std::vector<float> inL, inR, outL, outR, cut, res, work[4];
    std::vector<int32_t> retrig;
    std::vector<float> right; // the right output of the last run

    // Buffers for blocks of up to `capacity` samples (run() uses kBlock).
    explicit ModelRig(int capacity = kBlock)
    {
        for (auto* v : {&inL, &inR, &outL, &outR, &cut, &res, &work[0], &work[1], &work[2], &work[3]}) {
            v->assign(static_cast<std::size_t>(capacity) + 4, 0.0f);
        }
        retrig.assign(static_cast<std::size_t>(capacity) + 4, 0);
    }

    // The rig's buffers as a model's arguments for one block of n samples.
    FilterModelArgs args(int n, int mode)
    {
        FilterModelArgs a;
        a.n = n;
        a.sampleRate = sampleRate;
        a.retrigger = retrig.data();
        a.inL = inL.data();
        a.inR = inR.data();
        a.outL = outL.data();
        a.outR = outR.data();
        a.cutoff = cut.data();
        a.resonance = res.data();
        a.mode = mode;
        for (int w = 0; w < 4; ++w) {
            a.work[w] = work[w].data();
        }
        return a;
    }

    // Runs `signal` through the model with fixed cutoff and resonance; returns the left output.
    template <class Model>
    std::vector<float> run(Model& model, const std::vector<float>& signal, float cutoff, float resonance, int mode,
                           bool clearOnRetrigger = false, int retriggerAt = -1)
    {
        std::vector<float> result(signal.size());
        right.assign(signal.size(), 0.0f);
        for (std::size_t start = 0; start < signal.size(); start += kBlock) {
            const int n = static_cast<int>(std::min<std::size_t>(kBlock, signal.size() - start));
            for (int i = 0; i < n; ++i) {
                inL[i] = inR[i] = signal[start + i];
                cut[i] = cutoff;
                res[i] = resonance;
                retrig[i] = (static_cast<int>(start) + i == retriggerAt) ? 1 : 0;
            }
            FilterModelArgs a = args(n, mode);
            a.clearOnRetrigger = clearOnRetrigger;
            model.process(a);
            for (int i = 0; i < n; ++i) {
                if (channelsMatch) {
                    EXPECT_EQ(outL[i], outR[i]) << "both channels see the same input";
                }
                result[start + i] = outL[i];
                right[start + i] = outR[i];
            }
        }
        return result;
    }
};

inline std::vector<float> sine(double hz, double sampleRate, std::size_t n, double amplitude)
{
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i) {
        s[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / sampleRate));
    }
    return s;
}

// Steady-state gain in dB of a model at one frequency (after a warm-up).
template <class Model>
double measuredGainDb(double hz, float cutoff, float resonance, int mode, int sampleRate = 44100,
                      double amplitude = 0.02)
{
    const auto model = std::make_unique<Model>(); // some models hold long delay lines
    ModelRig rig;
    rig.sampleRate = sampleRate;
    const std::size_t warm = 16384, len = 16384;
    const std::vector<float> in = sine(hz, sampleRate, warm + len, amplitude);
    const std::vector<float> out = rig.run(*model, in, cutoff, resonance, mode);
    const std::span<const float> tail(out.data() + warm, len);
    const std::span<const float> tailIn(in.data() + warm, len);
    return magnitudeDbAt(tail, sampleRate, hz) - magnitudeDbAt(tailIn, sampleRate, hz);
}

} // namespace orvik::test
