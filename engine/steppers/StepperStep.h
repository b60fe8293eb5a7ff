#pragma once

#include <array>
#include <cstdint>

namespace orvik {

// One step of a step sequencer: a curve from a start level to an end level, bent
// towards one control point or held as a jump, played 1-4 times per step, kept as
// a 64-entry playback table rebuilt whenever a field changes.
struct StepperStep {
    static constexpr int kTableSize = 64;
    static constexpr int kCurvePoints = 42; // the start, 40 curve samples, the end

    float start = 0.0f;
    float crvX = 0.5f;
    float crvY = 0.5f;
    float end = 1.0f;
    int32_t hold = 0;
    int32_t repeats = 1; // 1-4
    std::array<float, kTableSize> table{};

    std::array<float, kCurvePoints> curveX{};
    std::array<float, kCurvePoints> curveY{};
    std::array<float, kTableSize> shape{};

    // Rebuilds shape and table from the fields.
    void rebuild();
    // The level at phase 0-1 of the step: interpolated between entries, except
    // for a flat or held step, whose entries are read as they are.
    float lookup(float phase) const;
};

} // namespace orvik
