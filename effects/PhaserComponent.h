#pragma once

#include "engine/common/Component.h"

namespace orvik {

// Formant frequencies in Hz of the vowel modes: one row per formant, five vowel
// points at control positions 0, 0.25, 0.5, 0.75 and 1.
extern const float phaserFormantTable[4][5];

// The phaser's DSP. Phaser modes send each channel through 2 to 12 first-order
// all-pass sections with feedback, their corner swept by the LFO on the note
// scale; vowel modes run four all-pass chains per channel, each tuned to a
// formant that the LFO morphs through five vowels. The dry signal and the
// all-pass output are mixed, which puts the notches into the sound.
class PhaserComponent : public Component {
public:
    static constexpr int kModeCount = 9;
    static constexpr int kFirstVowelMode = 6;
    static constexpr int kMaxSections = 12;
    static constexpr int kFormants = 4;

    // The per-sample controls, each n values 0..1 after the matrix.
    struct Controls {
        const float* freq;
        const float* fback;
        const float* rate;
        const float* spread;
        const float* depth;
        const float* wet;
    };

    PhaserComponent();

    // In place on left and right; stages is the mode code 0-8.
    void process(int n, float sampleRate, float* left, float* right, int stages, const Controls& controls);

    float phase() const { return phase_; }

private:
    // The LFO into `out` (and the right side's into `outRight` when not null),
    // scaled into the sweep: freq + depth x (1 - freq) x lfo.
    void runLfo(int n, const Controls& c, float* out, float* outRight);
    void processPhaser(int n, float invRate, float* left, float* right, int stages, const Controls& c);
    void processVowels(int n, float invRate, float* left, float* right, int stages, const Controls& c);

    float feedLeft_ = 0.0f;
    float feedRight_ = 0.0f;
    float vowelFeedLeft_[kFormants] = {};
    float vowelFeedRight_[kFormants] = {};
    // Block buffers, owned by the pool.
    float* wetLeft_ = nullptr;
    float* wetRight_ = nullptr;
    float* increment_ = nullptr;
    float* controlLeft_ = nullptr;
    float* controlRight_ = nullptr;
    float* formantRight_ = nullptr;
    float phase_ = 0.0f;
    float sectionLeft_[kMaxSections] = {};
    float sectionRight_[kMaxSections] = {};
    // Two all-pass states per formant and side: A, B left and C, D right.
    float vowelA_[kFormants] = {};
    float vowelB_[kFormants] = {};
    float vowelC_[kFormants] = {};
    float vowelD_[kFormants] = {};
};

} // namespace orvik
