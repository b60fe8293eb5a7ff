#pragma once

#include <cstdint>

namespace orvik {

// What an oscillator's waveform preview is drawn from: its normalised parameter values.
struct OscPreviewInput {
    int32_t mode = 0;   // 0 Classic, 1 Noise, 2 FM, 3 AMSync, 4 SawPwm, 5 HardFM, 6 Vowel
    float ctrlA = 0.f;
    float ctrlB = 0.f;
    int32_t wave = 0;   // wave index into the oscillator wave table
    float wtmix = 0.f;
    bool key = false;
};

// One cycle of the oscillator as the display draws it: width + 1 points into points, centred
// on 0 (-0.5 top, 0.5 bottom). Returns the number of points written: 0 for a mode outside 0-6
// or a width below 1. The wave index is held to the table's waves.
int32_t computeOscPreview(const OscPreviewInput& input, int32_t width, float* points);

// Where the display marks the start phase: 0 for none.
float oscPreviewCursor(float phase);

} // namespace orvik
