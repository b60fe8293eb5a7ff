#pragma once

#include "engine/oscillators/OscillatorComponent.h"

namespace orvik {

// Vowel mode: the unison sum of the sawtooth (crossfaded into the selected wave
// by wtmix) through four parallel formant resonators per channel. ctrlA moves
// through five vowels; ctrlB scales and shifts the formants and, below 0.2,
// softens the first one.
class ComponentVowel : public OscillatorComponent {
public:
    ComponentVowel();
    void process(const OscillatorBlock& b);

    static constexpr int kFormants = 4;
    static constexpr int kVowelPoints = 5;
    // Formant frequencies in Hz by formant and vowel point.
    static const float VowelFormantTable[kFormants][kVowelPoints];

    // Centre frequency in Hz of formant m at ctrlA a and ctrlB c.
    static float formantHz(int m, float a, float c);
    // Feedback gain of formant m at ctrlB c.
    static float formantFeedback(int m, float c);

private:
    // A resonator: two first-order allpass sections, each stepped twice per
    // sample, in a negative feedback loop.
    struct Resonator {
        float y = 0.0f; // the last output, fed back
        float s1 = 0.0f;
        float s2 = 0.0f;
        float run(float in, float feedback, float b);
    };

    Resonator resonators_[kFormants][2];
    float* sumL_ = nullptr;
    float* sumR_ = nullptr;
};

} // namespace orvik
