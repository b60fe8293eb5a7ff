#pragma once

#include "engine/oscillators/OscillatorComponent.h"

namespace orvik {

// Classic mode: the band-limited sawtooth turned into a pulse by subtracting a
// shifted copy (ctrlA the depth, ctrlB the width) and crossfaded into the
// selected wave (wtmix).
class ComponentClassic : public OscillatorComponent {
public:
    // Kernel choice, made by the voice each block.
    enum Kernel { kSaw = 0, kSawPulseWave = 1, kWaveOnly = 2 };

    void process(const OscillatorBlock& b, int kernel);
};

} // namespace orvik
