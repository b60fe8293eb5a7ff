#pragma once

#include "engine/oscillators/FmDepthGlide.h"
#include "engine/oscillators/OscillatorComponent.h"

namespace orvik {

// FM mode: the selected wave phase-modulated by a sine that ctrlB raises by up to
// four octaves above the note; ctrlA is the depth (up to one cycle of phase
// offset) and wtmix fades to the plain wave at the modulator pitch.
class ComponentFm : public OscillatorComponent {
public:
    ComponentFm();
    void process(const OscillatorBlock& b);

    // ctrlB 1 puts the modulator 48 semitones up (48 / 127 of the pitch range).
    static constexpr float kModulatorRange = 0.37795275f;

private:
    SineReader sines_[OscillatorTables::maxUnison];
    FmReader modulators_[OscillatorTables::maxUnison]; // the wave at the modulator pitch
    FmReader carriers_[OscillatorTables::maxUnison];
    float pitchState_ = 0.0f;
    FmDepthGlide glide_; // one per voice: every unison copy advances it in turn

    float* smoothPitch_ = nullptr;
    float* modPitch_ = nullptr;
    float* sine_ = nullptr;
    float* modWave_ = nullptr;
    // pitch_ holds the carrier pitch, scratch_ the carrier output.
};

} // namespace orvik
