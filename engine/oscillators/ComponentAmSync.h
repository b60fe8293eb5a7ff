#pragma once

#include "engine/oscillators/OscillatorComponent.h"

namespace orvik {

// AMSync mode: a saw (ctrlA turns it into a square, wtmix fades to the selected
// wave) up to six octaves above the note (ctrlB), hard-synced to a master at the
// note and windowed by a raised cosine of the master's cycle, so the sync sweep
// has no click at the reset.
class ComponentAmSync : public OscillatorComponent {
public:
    ComponentAmSync();
    void process(const OscillatorBlock& b);

    // ctrlB 1 puts the carrier 72 semitones up.
    static constexpr float kCarrierRange = 0.56692916f;

private:
    SineReader masters_[OscillatorTables::maxUnison];
    // readers_ are the carriers; pitch_ holds the master pitch, scratch_ the
    // carrier output.
    float* carrierPitch_ = nullptr;
    float* window_ = nullptr;
    float* sync_ = nullptr; // int32 flags
};

} // namespace orvik
