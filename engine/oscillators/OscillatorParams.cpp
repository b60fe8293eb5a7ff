/*
 * Derives pitch offset and start phase, each from several parameters, so a change to one input
 * needs the matching update call.
 */
#include "engine/oscillators/OscillatorParams.h"

#include "engine/oscillators/OscillatorTables.h"

#include <algorithm>

namespace orvik {

void OscillatorParams::updatePitchOffset() {
    const float p = std::clamp(fine, 0.0f, 1.0f) * 31.0f;
    const int i = std::min(static_cast<int>(p), 31);
    const float a = OscillatorTables::fineTuneCurve[i];
    // The neighbour of point 31 wraps to point 0 but gets zero weight, since p is then exactly 31.
    const float b = i == 31 ? OscillatorTables::fineTuneCurve[0] : OscillatorTables::fineTuneCurve[i + 1];
    pitchOffset = a + (b - a) * (p - static_cast<float>(i)) + static_cast<float>(octave * 12 + semitone);
}

void OscillatorParams::updatePhaseMode() {
    const float y = phaseKnob;
    if (y >= 0.06f) {
        phaseMode = 2;
        // A knob at 0.06 gives about 0.008; the top would give 1.077 and is clamped.
        phaseValue = std::clamp(y * 1.137f - 0.06f, 0.0f, 1.0f);
    } else if (y >= 0.03f) {
        phaseMode = 2; // the smallest fixed phase, still a fixed start
        phaseValue = 0.0001f;
    } else {
        phaseMode = analog != 0 ? 1 : 0;
        phaseValue = 0.0f;
    }
}

} // namespace orvik
