#pragma once

namespace orvik {

// The constant tables of the oscillator: fine tuning, unison levels, panning,
// detune shapes and chords, and the start phases of the shuffled bags.
struct OscillatorTables {
    static constexpr int maxUnison = 9;
    static constexpr int chordCount = 18;

    // Fine tune in semitones over the knob (32 points, 0 at the centre).
    static const float fineTuneCurve[32];
    // Level of each unison voice by the number of voices n (index n - 1).
    static const float unisonLevel[maxUnison];
    // Pan position (-1 left .. 1 right) of voice k of n.
    static const float unisonPan[maxUnison][maxUnison];
    // Detune shapes in semitones for densities 0, 0.5, 0.75 and 1, voice k of n.
    static const float unisonDetuneShape[4][maxUnison][maxUnison];
    // Scales a shape by the detune knob (17 points, detune x 16).
    static const float unisonDetuneCurve[17];
    // Semitones added to voice k of n by the chord setting.
    static float chordOffset(int chord, int n, int k);

    // Start phases (phase units) the shuffled bags deal out.
    static const float phaseBagA[18];
    static const float phaseBagB[18];
};

} // namespace orvik
