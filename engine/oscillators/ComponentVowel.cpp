/*
 * Turns a unison saw into a vowel sound in two stages. renderUnison first writes the plain sum
 * into left and right; that sum moves to separate buffers, and the resonators then add their
 * results back into the cleared outputs. Each formant and channel has its own resonator, whose
 * state carries over from block to block.
 */
#include "engine/oscillators/ComponentVowel.h"

#include "engine/common/BufferPool.h"
#include "engine/oscillators/ReaderKernels.h"

#include <algorithm>

namespace orvik {

const float ComponentVowel::VowelFormantTable[kFormants][kVowelPoints] = {
    {805.0f, 660.0f, 305.0f, 480.0f, 325.0f},
    {1140.0f, 1670.0f, 2300.0f, 890.0f, 600.0f},
    {2900.0f, 2660.0f, 3000.0f, 2400.0f, 2400.0f},
    {3900.0f, 3600.0f, 3650.0f, 3300.0f, 3400.0f},
};

float ComponentVowel::formantHz(int m, float a, float c) {
    const float* row = VowelFormantTable[std::clamp(m, 0, kFormants - 1)];
    // Five points span four intervals: a = 0.6 gives v = 2.4, which is 60% of the third vowel and
    // 40% of the fourth.
    const float v = std::clamp(a, 0.0f, 1.0f) * 4.0f;
    const int i = std::min(static_cast<int>(v), kVowelPoints - 1);
    const float t = v - static_cast<float>(i);
    const float f = i == kVowelPoints - 1 ? row[i] : row[i] * (1.0f - t) + row[i + 1] * t;
    // For the 805 Hz entry, c = 0 gives 785.5 Hz and c = 1 gives 3317.5 Hz.
    return f * (1.1f + 2.4f * c) - 100.0f + 600.0f * c;
}

float ComponentVowel::formantFeedback(int m, float c) {
    // The branches meet at c = 0.2, where 0.9 + 0.076 = 0.976, so the gain does not jump.
    return m == 0 && c < 0.2f ? -0.9f - 0.38f * c : -0.976f;
}

float ComponentVowel::Resonator::run(float in, float feedback, float b) {
    float v = feedback * y + in;
    float out = s1 - b * v;
    s1 = v + b * out;
    v = out;
    out = s2 - b * v;
    s2 = v + b * out;
    v = out;
    out = s1 - b * v;
    s1 = v + b * out;
    v = out;
    out = s2 - b * v;
    s2 = v + b * out;
    y = out;
    return out;
}

ComponentVowel::ComponentVowel() {
    addOutput(&sumL_);
    addOutput(&sumR_);
}

void ComponentVowel::process(const OscillatorBlock& b) {
    const int n = b.n;
    SawWaveKernel k;
    k.waveMix = b.wtmix;
    renderUnison(b, k);
    std::copy(left, left + n, sumL_);
    std::copy(right, right + n, sumR_);
    clearOutputs(n);

    sampleRate = b.pool != nullptr && b.pool->preparedSampleRate > 0.0f ? b.pool->preparedSampleRate : 44100.0f;
    for (int m = 0; m < kFormants; ++m) {
        Resonator& rl = resonators_[m][0];
        Resonator& rr = resonators_[m][1];
        for (int j = 0; j < n; ++j) {
            const float c = b.ctrlB[j];
            const float g = formantHz(m, b.ctrlA[j], c) / sampleRate;
            const float coef = (1.0f - g) / (1.0f + g);
            const float feedback = formantFeedback(m, c);
            left[j] += rl.run(sumL_[j], feedback, coef);
            right[j] += rr.run(sumR_[j], feedback, coef);
        }
    }
    for (int j = 0; j < n; ++j) {
        // Four resonators were summed, so a quarter brings the total back to their average.
        left[j] *= 0.25f;
        right[j] *= 0.25f;
    }
}

} // namespace orvik
