#pragma once

#include "engine/oscillators/OscillatorComponent.h"

namespace orvik {

// SawPwm mode: the sawtooth multiplied by a pulse at one to four times the note
// frequency (ctrlA, once per block); ctrlB is the pulse width, wtmix fades to the
// selected wave at the pulse's rate.
class ComponentSawPwm : public OscillatorComponent {
public:
    void process(const OscillatorBlock& b);

    // The pulse's frequency multiple for a ctrlA value: 1-4.
    static int multiplier(float ctrlA);
};

} // namespace orvik
