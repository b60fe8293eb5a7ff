#pragma once

#include "engine/common/SmoothedParam.h"

#include <cstdint>

namespace orvik {

// Oscillator modes (the osc*_type list).
enum OscillatorMode : int32_t {
    kOscClassic = 0,
    kOscNoise = 1,
    kOscFm = 2,
    kOscAmSync = 3,
    kOscSawPwm = 4,
    kOscHardFm = 5,
    kOscVowel = 6,
    kOscModeCount = 7
};

// Local parameter indexes of one oscillator.
enum OscillatorParam : int {
    kOscParamType = 0,
    kOscParamOctave,
    kOscParamSemitone,
    kOscParamFine,
    kOscParamCtrlA,
    kOscParamCtrlB,
    kOscParamPhase,
    kOscParamWave,
    kOscParamWtMix,
    kOscParamDetune,
    kOscParamDensity,
    kOscParamUnisonCount,
    kOscParamChord,
    kOscParamWidth,
    kOscParamAnalog,
    kOscParamInvert,
    kOscParamKeyTrack,
    kOscParamCount
};

// The decoded parameters of one oscillator module, shared by its 17 voices.
// Written by setParameter (processing thread, or the host's parameter thread as
// single 32-bit stores); voices read them at their next block.
struct OscillatorParams {
    int32_t mode = 0;      // 0-6
    int32_t octave = 0;    // -4..4
    int32_t semitone = 0;  // -11..11
    float fine = 0.0f;     // raw 0-1
    float pitchOffset = 0.0f; // semitones: octave, semitone and fine together
    SmoothedParam ctrlA;
    SmoothedParam ctrlB;
    SmoothedParam wtmix;
    int32_t wave = 0;      // 0-48
    float phaseKnob = 0.0f;
    int32_t phaseMode = 0; // 0 random, 1 analog, 2 fixed
    float phaseValue = 0.0f; // 0..1
    float detune = 0.5f;
    float density = 0.5f;
    int32_t unisonIndex = 0; // voices = index + 1
    int32_t chord = 0;       // 0-17
    float width = 0.0f;
    int32_t analog = 0;
    int32_t invert = 0;
    int32_t keyTrack = 1;

    // Pitch offset from octave, semitone and the fine-tune curve.
    void updatePitchOffset();
    // Phase mode and value from the phase knob and the analog switch.
    void updatePhaseMode();
};

} // namespace orvik
