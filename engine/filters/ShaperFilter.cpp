/*
 * Feeds each driven input sample into a ring four times, low-passes and bends it at each step, and
 * sums the four results before a low-cut and a high-cut. The cut coefficients are worked out for
 * the whole block beforehand. Both channels share one ring position, which moves on only after
 * both have used it. Ring and post filter state carry over between blocks until reset, and
 * retriggers do not clear them.
 */
#include "engine/filters/ShaperFilter.h"

#include "engine/common/EngineDsp.h"
#include "engine/common/EngineTables.h"
#include "engine/filters/FlushTiny.h"

#include <algorithm>
#include <iterator>
#include <cmath>

namespace orvik {

namespace {

constexpr float kOutputGain = 0.0425f;
constexpr float kWidestLowCutHz = 20.0f;
constexpr float kWidestHighCutHz = 20000.0f;

// Note-frequency table read at a position 0..119.
float noteFrequency(float position)
{
    return readWrapped(noteFrequencyTable, 120, position / 119.0f);
}

float saturate(float y)
{
    const float z = std::clamp(y, -1.0f, 1.0f);
    // The factor 1.5 brings the curve to full scale at the clamp: 1.5 x (1 - 1/3) = 1.
    return 1.5f * (z - z * z * z / 3.0f);
}

// Folds the positive half over a sine, limits the negative half at −1.
float foldback(float y)
{
    // The sine peaks near y = 0.41, so a stronger positive input turns back down.
    return y > 0.0f ? std::sin(3.846f * y) : std::max(y, -1.0f);
}

} // namespace

ShaperFilter::ShaperFilter()
{
    float fir[kTaps];
    designLowpassFir(fir, kTaps, kFirHamming, 0.0625);
    for (int t = 0; t < kTaps; ++t) {
        reversedFir[t] = fir[kTaps - 1 - t];
    }
}

void ShaperFilter::reset()
{
    ringPos = 0;
    std::fill(&ring[0][0], &ring[0][0] + 4 * kTaps, 0.0f);
    std::fill(std::begin(post), std::end(post), 0.0f);
}

void ShaperFilter::process(const FilterModelArgs& a)
{
    // Any other mode gives silence and leaves the ring and post state as they were.
    if (a.mode != Saturate && a.mode != Foldback) {
        std::fill(a.outL, a.outL + a.n, 0.0f);
        std::fill(a.outR, a.outR + a.n, 0.0f);
        return;
    }
    const float rate = static_cast<float>(a.sampleRate > 0 ? a.sampleRate : 44100);
    float* aLow = a.work[0];
    float* aHigh = a.work[1];
    for (int i = 0; i < a.n; ++i) {
        const float c = std::clamp(a.cutoff[i], 0.0f, 1.0f);
        float lowCut = kWidestLowCutHz;
        float highCut = kWidestHighCutHz;
        // At c = 0.75 the low-cut is read at position 59.5 and the high-cut stays at its widest.
        if (c > 0.5f) {
            lowCut = noteFrequency((c - 0.5f) * 238.0f);
        } else {
            highCut = noteFrequency(c * 238.0f);
        }
        // At low rates the 20 kHz high-cut lies past half the rate: fully open.
        aLow[i] = onePoleCoefficientAt(lowCut / rate);
        aHigh[i] = onePoleCoefficientAt(highCut / rate);
    }

    const bool fold = a.mode == Foldback;
    const float driveScale = fold ? 20.0f : 40.0f;
    float* in[2] = {a.inL, a.inR};
    float* out[2] = {a.outL, a.outR};
    for (int i = 0; i < a.n; ++i) {
        const float drive = driveScale * a.resonance[i] + 5.0f;
        float shaped[2] = {0.0f, 0.0f};
        for (int step = 0; step < 4; ++step) {
            for (int c = 0; c < 2; ++c) {
                float* r = ring[c];
                const float x = drive * in[c][i];
                r[ringPos] = x;
                r[ringPos + kTaps] = x;
                float y = 0.0f;
                for (int t = 0; t < kTaps; ++t) {
                    // At ringPos 3 the window covers 4 to 19, and the newest sample, at 19, meets
                    // fir[0].
                    y += reversedFir[t] * r[ringPos + 1 + t];
                }
                shaped[c] += fold ? foldback(y) : saturate(y);
            }
            // The mask wraps 15 to 0 and relies on kTaps being a power of two.
            ringPos = (ringPos + 1) & (kTaps - 1);
        }
        for (int c = 0; c < 2; ++c) {
            float& low = post[2 * c];
            float& high = post[2 * c + 1];
            const float x = shaped[c] * kOutputGain;
            // low follows the slow part of x, which is subtracted before the high-cut smooths the
            // rest.
            low = flushTiny(low + aLow[i] * (x - low));
            high = flushTiny(high + aHigh[i] * (x - low - high));
            out[c][i] = high;
        }
    }
}

} // namespace orvik
