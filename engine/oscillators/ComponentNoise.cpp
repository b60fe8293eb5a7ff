/*
 * Holds a noise oscillator and a resonant filter that work independently. The oscillator renders
 * the selected wave into left and right first and then crossfades two pink noise channels over it,
 * so wtmix 0 is pure noise and 1 the pure wave. The filter turns its control into a coefficient
 * for each sample and then runs both channels with separate states.
 */
#include "engine/oscillators/ComponentNoise.h"

#include "engine/common/BufferPool.h"
#include "engine/common/EngineDsp.h"
#include "engine/common/EngineTables.h"
#include "engine/oscillators/ReaderKernels.h"

#include <algorithm>
#include <cmath>

namespace orvik {

namespace {

constexpr uint32_t seedS1 = 0x67452301u;

// Samples each noise value is held at a rate: one up to about 66 kHz.
int32_t noiseHold(float sampleRate) {
    // 96 kHz gives 2.18 and a hold of 2, 192 kHz a hold of 4, so the noise keeps changing at
    // roughly 44.1 kHz.
    return std::max(1, static_cast<int32_t>(std::lround(sampleRate / 44100.0f)));
}

} // namespace

float ComponentNoise::PinkSource::next(int32_t hold) {
    // heldFor 0 forces a fresh value, which makes a reseed take effect at once. With a hold of 1
    // every call draws.
    if (heldFor > 0 && heldFor < hold) {
        ++heldFor;
        return held;
    }
    const float w = generator.next();
    b0 = 0.99765f * b0 + 0.099046f * w;
    b1 = 0.963f * b1 + 0.2965164f * w;
    b2 = 0.57f * b2 + 1.0526913f * w;
    held = b0 + b1 + b2 + 0.1848f * w;
    heldFor = 1;
    return held;
}

void ComponentNoise::PinkSource::reseed(uint32_t s2) {
    generator.s1 = seedS1;
    generator.s2 = s2;
    b0 = b1 = b2 = 0.0f;
    heldFor = 0;
}

ComponentNoise::ComponentNoise() {
    // Different seeds keep the two channels from producing the same noise.
    left_.generator.s2 = 0xefcdab89u;
    right_.generator.s2 = 0xefabcd89u;
}

void ComponentNoise::process(const OscillatorBlock& b) {
    ShiftedWaveKernel k;
    k.shift = b.shift;
    renderUnison(b, k);

    // Width 1 leaves each side its own channel, 0 gives both sides the same even mix, and -1 swaps
    // the channels.
    const float spread = (b.width + 1.0f) * 0.5f;
    const bool fixedNoise = b.phaseValue > 0.0f;
    const int32_t hold = noiseHold(b.pool != nullptr ? b.pool->preparedSampleRate : 44100.0f);
    for (int j = 0; j < b.n; ++j) {
        // A fixed phase gives every note the same noise.
        if (fixedNoise && b.retrig[j] == 1) {
            const double v = b.phaseValue;
            // A phase value of 0.5 adds 21956 to the seed. Up to 1 the sum stays within the lower
            // 16 bits, so the left and right seeds remain distinct.
            left_.reseed(0xefcd0000u + static_cast<uint32_t>(43913.0 * v));
            right_.reseed(0xefab0000u + static_cast<uint32_t>(52617.0 * v));
        }
        const float pinkL = left_.next(hold);
        const float pinkR = right_.next(hold);
        const float h = b.wtmix[j];
        left[j] = (pinkR * (1.0f - spread) + pinkL * spread) * (1.0f - h) + h * left[j];
        right[j] = (pinkL * (1.0f - spread) + pinkR * spread) * (1.0f - h) + h * right[j];
    }
}

// Runs a state-variable filter four times on the same input sample and returns the mean of the
// passes. A smaller q damps the band state less and gives more resonance.
float NoiseFilter::Channel::run(float x, float coef, float q, bool highPass) {
    float sum = 0.0f;
    for (int pass = 0; pass < 4; ++pass) {
        temp = x - q * band;
        low = low + coef * band;
        high = temp - low;
        band = band + coef * high;
        sum += highPass ? high : low;
    }
    return sum * 0.25f;
}

void NoiseFilter::reset() {
    left_ = Channel{};
    right_ = Channel{};
}

void NoiseFilter::process(const Inputs& in) {
    // Cutoff: a note position 0..1 read over the 128 note frequencies, then the
    // one-pole coefficient for f / the whole-number sample rate.
    const float wholeRate = std::max(1.0f, std::trunc(in.sampleRate));
    for (int j = 0; j < in.n; ++j) {
        float t;
        if (in.keyTrack) {
            t = in.cutoffSource[j] + (in.firstOffset - 12.0f) / 127.0f; // an octave below the first voice
        } else {
            const float u = in.cutoffSource[j];
            // The lower half of the control sweeps the low-pass and the upper half the high-pass:
            // 0.25 and 0.75 both give position 0.5.
            t = std::clamp(u <= 0.5f ? 2.0f * u : 2.0f * (u - 0.5f), 0.0f, 0.9f);
        }
        in.cutoff[j] = t;
    }
    // The cutoff buffer is converted in place from position to frequency to coefficient, so these
    // passes must keep their order.
    interpolateTable(in.cutoff, in.noteFrequency, 128, static_cast<uint64_t>(in.n));
    for (int j = 0; j < in.n; ++j) {
        in.cutoff[j] = onePoleCoefficientAt(in.cutoff[j] / wholeRate);
        // ctrlB 1 with wtmix 0 lowers the damping to 0.01; raising wtmix brings it back towards
        // 0.9.
        in.damping[j] = 0.9f - 0.89f * in.ctrlB[j] * (1.0f - in.wtmix[j]);
    }
    for (int j = 0; j < in.n; ++j) {
        // Clearing both channels before the first sample of a note keeps the previous note's
        // ringing out of it.
        if (in.retrig != nullptr && in.retrig[j] == 1)
            reset();
        const bool highPass = in.keyTrack ? in.highPassTarget : in.cutoffSource[j] > 0.5f;
        in.outL[j] = left_.run(in.inL[j], in.cutoff[j], in.damping[j], highPass);
        in.outR[j] = right_.run(in.inR[j], in.cutoff[j], in.damping[j], highPass);
    }
}

} // namespace orvik
