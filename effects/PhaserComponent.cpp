/*
 * Sweeps chains of all-pass filters with an LFO and blends their output with the dry signal.
 * process turns the rate control into phase steps, lets the phaser or the vowel path fill the wet
 * buffers, and mixes last. Both paths get their sweep from runLfo, which advances the one shared
 * phase, and both reuse the control buffers for filter corners. Phase, filter states and feedback
 * carry over from block to block, so blocks must arrive in order.
 */
#include "effects/PhaserComponent.h"

#include "effects/EffectTables.h"
#include "engine/common/EngineDsp.h"
#include "engine/common/EngineTables.h"

#include <algorithm>
#include <iterator>

namespace orvik {

const float phaserFormantTable[4][5] = {
    {805.0f, 660.0f, 305.0f, 480.0f, 325.0f},
    {1140.0f, 1670.0f, 2300.0f, 890.0f, 600.0f},
    {2900.0f, 2660.0f, 3000.0f, 2400.0f, 2400.0f},
    {3900.0f, 3600.0f, 3650.0f, 3300.0f, 3400.0f},
};

namespace {

// First-order all-pass with coefficient k and state z.
inline float allpass(float x, float k, float& z) {
    // y needs the old state and the new state needs y, so the order is fixed. The gain is 1 at DC
    // and -1 at half the sample rate, with magnitude 1 between: only the phase turns.
    const float y = z - k * x;
    z = k * y + x;
    return y;
}

// All-pass coefficient for a corner w, a frequency divided by the sample rate.
inline float allpassCoefficient(float w) { return (1.0f - w) / (1.0f + w); }

// Formant r at a vowel position 0..4 between the five points.
float formantAt(int r, float position) {
    const float* row = phaserFormantTable[r];
    const int k = static_cast<int>(position);
    // The last point has no right neighbour, so position 4 must not reach the interpolation.
    // Position 2.5 in the first row gives 305 + (480 - 305) x 0.5 = 392.5 Hz.
    if (k >= 4)
        return row[4];
    return row[k] + (row[k + 1] - row[k]) * (position - static_cast<float>(k));
}

// Each vowel mode moves the formants to its own register.
float shapeFormant(int stages, float f) {
    // An 805 Hz formant becomes 866 Hz in mode 6, 1207.5 Hz in mode 7 and 1707.5 Hz in mode 8. The
    // table's lowest entry, 305, still gives 266 in mode 6, so no corner turns negative.
    switch (stages) {
    case 6: return f * 1.2f - 100.0f;
    case 7: return f * 1.5f;
    default: return f * 1.5f + 500.0f;
    }
}

} // namespace

PhaserComponent::PhaserComponent() {
    for (float** b : {&wetLeft_, &wetRight_, &increment_, &controlLeft_, &controlRight_, &formantRight_})
        addInput(b);
}

void PhaserComponent::runLfo(int n, const Controls& c, float* out, float* outRight) {
    for (int i = 0; i < n; ++i) {
        phase_ += increment_[i];
        // One subtraction is enough while a step is at most 1, that is while the LFO is no faster
        // than the sample rate.
        if (phase_ > 1.0f)
            phase_ -= 1.0f;
        out[i] = fxLfoShape(phase_, 0.3f);
        if (outRight) {
            // Full spread puts the right LFO an eighth of a cycle ahead. The shared phase itself
            // is not moved; only the copy p wraps, as in 0.95 + 0.125 giving 0.075.
            const float s = c.spread[i] * 0.125f;
            float p = phase_;
            if (s != 0.0f) {
                p += s;
                if (p > 1.0f)
                    p -= 1.0f;
            }
            outRight[i] = fxLfoShape(p, 0.3f);
        }
    }
    for (float* control : {out, outRight}) {
        if (!control)
            continue;
        // freq is the floor of the sweep and depth takes a share of the room above it, so an LFO
        // value within 0..1 cannot push the result past 1: freq 0.4, depth 0.5 and LFO 1 give 0.7.
        for (int i = 0; i < n; ++i)
            control[i] = (1.0f - c.freq[i]) * control[i] * c.depth[i] + c.freq[i];
    }
}

void PhaserComponent::processPhaser(int n, float invRate, float* left, float* right, int stages, const Controls& c) {
    runLfo(n, c, controlLeft_, controlRight_);
    for (float* control : {controlLeft_, controlRight_}) {
        interpolateTable(control, noteFrequencyTable, static_cast<std::uint32_t>(std::size(noteFrequencyTable)),
                         static_cast<std::uint64_t>(n));
        for (int i = 0; i < n; ++i)
            control[i] *= invRate;
    }
    // Modes 0 to 5 give 2, 4, 6, 8, 10 and 12 sections; the last fills the state arrays exactly.
    const int sections = 2 * stages + 2;
    for (int i = 0; i < n; ++i) {
        // The control's centre means no feedback, and its ends mean -0.95 and 0.95. Staying below
        // 1 in size matters because the all-pass chain itself takes nothing off the loop.
        const float g = c.fback[i] * 1.9f - 0.95f;
        const float kL = allpassCoefficient(controlLeft_[i]);
        const float kR = allpassCoefficient(controlRight_[i]);
        // On entry the field still holds the chain's output for the previous sample, which gives
        // the loop its one-sample delay.
        feedLeft_ = g * feedLeft_ + left[i];
        feedRight_ = g * feedRight_ + right[i];
        for (int s = 0; s < sections; ++s) {
            feedLeft_ = allpass(feedLeft_, kL, sectionLeft_[s]);
            feedRight_ = allpass(feedRight_, kR, sectionRight_[s]);
        }
        wetLeft_[i] = feedLeft_;
        wetRight_[i] = feedRight_;
    }
}

void PhaserComponent::processVowels(int n, float invRate, float* left, float* right, int stages, const Controls& c) {
    // One LFO serves both sides here, as spread shifts the right formants in Hz instead of in
    // phase. That leaves controlRight_ free to hold the left side's corners.
    runLfo(n, c, controlLeft_, nullptr);
    std::fill(wetLeft_, wetLeft_ + n, 0.0f);
    std::fill(wetRight_, wetRight_ + n, 0.0f);
    for (int r = 0; r < kFormants; ++r) {
        for (int i = 0; i < n; ++i) {
            // The clamp keeps the position within 0..4, the range formantAt can index.
            const float f = shapeFormant(stages, formantAt(r, std::clamp(controlLeft_[i], 0.0f, 1.0f) * 4.0f));
            controlRight_[i] = f * invRate;
            formantRight_[i] = (f + 200.0f * c.spread[i]) * invRate;
        }
        float& feedL = vowelFeedLeft_[r];
        float& feedR = vowelFeedRight_[r];
        for (int i = 0; i < n; ++i) {
            // Feedback runs from -0.9 to -0.99 and so stays strong at every setting, which makes
            // each chain ring near its formant.
            const float g = c.fback[i] * -0.09f - 0.9f;
            const float kL = allpassCoefficient(controlRight_[i]);
            const float kR = allpassCoefficient(formantRight_[i]);
            feedL = g * feedL + left[i];
            // Four passes share two states: the outer A and B passes read what the inner ones
            // wrote for the same sample. Giving each pass its own state would change the response.
            feedL = allpass(allpass(allpass(allpass(feedL, kL, vowelA_[r]), kL, vowelB_[r]), kL, vowelA_[r]), kL,
                            vowelB_[r]);
            wetLeft_[i] += feedL;
            feedR = g * feedR + right[i];
            feedR = allpass(allpass(allpass(allpass(feedR, kR, vowelC_[r]), kR, vowelD_[r]), kR, vowelC_[r]), kR,
                            vowelD_[r]);
            wetRight_[i] += feedR;
        }
    }
    for (int i = 0; i < n; ++i) {
        wetLeft_[i] *= 0.25f;
        wetRight_[i] *= 0.25f;
    }
}

void PhaserComponent::process(int n, float sampleRate, float* left, float* right, int stages, const Controls& c) {
    stages = std::clamp(stages, 0, kModeCount - 1);
    const float invRate = 1.0f / sampleRate;
    std::copy(c.rate, c.rate + n, increment_);
    interpolateTable(increment_, fxRateTable.data(), static_cast<std::uint32_t>(fxRateTable.size()),
                     static_cast<std::uint64_t>(n));
    for (int i = 0; i < n; ++i)
        increment_[i] *= invRate;

    if (stages < kFirstVowelMode)
        processPhaser(n, invRate, left, right, stages, c);
    else
        processVowels(n, invRate, left, right, stages, c);

    // left and right hold the dry input until here, so the mix has to come after both paths are
    // done with them.
    for (int i = 0; i < n; ++i) {
        const float x = c.wet[i];
        left[i] = wetLeft_[i] * x + left[i] * (1.0f - x);
        right[i] = wetRight_[i] * x + right[i] * (1.0f - x);
    }
}

} // namespace orvik
