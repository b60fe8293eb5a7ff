#pragma once

#include <cstdint>

namespace orvik {

// What a filter slot hands to its model for one voice and one block. Every
// model of the filter section takes this record besides its own state.
struct FilterModelArgs {
    int n = 0;                      // samples in the block
    int sampleRate = 44100;         // the engine rate, as an integer
    const int32_t* retrigger = nullptr; // per sample: 1 where a note starts or retriggers the voice
    // The voice's amplitude envelope restarted from silence (its level at
    // retrigger is exactly 0): models that clear their state on a retrigger
    // do so only then, so a voice retriggered while sounding keeps its state.
    bool clearOnRetrigger = false;
    float* inL = nullptr;           // models may scale their inputs in place
    float* inR = nullptr;
    float* outL = nullptr;
    float* outR = nullptr;
    const float* cutoff = nullptr;  // 0..1 per sample
    const float* resonance = nullptr; // 0..1 per sample
    int mode = 0;
    // Four scratch buffers of at least n (+4) floats for per-sample coefficients;
    // their contents mean nothing after the call.
    float* work[4] = {nullptr, nullptr, nullptr, nullptr};

    bool resetAt(int i) const { return clearOnRetrigger && retrigger != nullptr && retrigger[i] == 1; }
};

} // namespace orvik
