#pragma once

#include "engine/common/Module.h"
#include "engine/oscillators/ComponentAmSync.h"
#include "engine/oscillators/ComponentClassic.h"
#include "engine/oscillators/ComponentFm.h"
#include "engine/oscillators/ComponentHardFm.h"
#include "engine/oscillators/ComponentNoise.h"
#include "engine/oscillators/ComponentSawPwm.h"
#include "engine/oscillators/ComponentVowel.h"
#include "engine/oscillators/OscillatorParams.h"
#include "engine/oscillators/OscillatorTables.h"

#include <array>
#include <cstdint>

namespace orvik {

class BufferPool;
class ModuleMatrix;
class ModuleOscillator;
class RandomBag;
struct EngineContext;

// One voice of an oscillator: per block it reads its modulations, sets the
// unison gains and detunes, builds the pitch, retrigger and shift buffers,
// selects the wave and runs the current mode.
class VoiceOscillator : public Voice {
public:
    VoiceOscillator(int index, ModuleOscillator& module);
    void reset() override {}

    // Takes the voice's buffers from the pool (after the pool was reset).
    void setBlockSize(int n);
    void process(int n);

    // The current mode's outputs (Noise: the filtered "osc L"/"osc R").
    float* leftOutput();
    float* rightOutput();

    const float* gainsLeft() const { return gainL_; }
    const float* gainsRight() const { return gainR_; }
    const float* unisonOffsets() const { return offsets_; }
    int effectiveWave() const { return effectiveWave_; }

private:
    void computeUnison(float width, float detune, float density);
    int classicKernel() const;
    // The component of a mode that writes its own outputs (all but Noise).
    OscillatorComponent* component(int mode);
    std::array<OscillatorComponent*, 7> components();
    bool isModulated(int local) const;

    int index_;
    ModuleOscillator& module_;
    const OscillatorParams& params_;
    float startPhases_[OscillatorTables::maxUnison] = {}; // drawn at set-up, kept

    float gainL_[OscillatorTables::maxUnison] = {};
    float gainR_[OscillatorTables::maxUnison] = {};
    float offsets_[OscillatorTables::maxUnison] = {};

    NoiseFilter noiseFilter_;
    ComponentClassic classic_;
    ComponentNoise noise_;
    ComponentFm fm_;
    ComponentAmSync amSync_;
    ComponentSawPwm sawPwm_;
    ComponentHardFm hardFm_;
    ComponentVowel vowel_;

    int32_t lastLength_ = 0;
    int32_t blockSize_ = 0;
    float* oscL_ = nullptr;
    float* oscR_ = nullptr;
    float* fltL_ = nullptr;
    float* fltR_ = nullptr;
    float* pitch_ = nullptr;
    int32_t* retrig_ = nullptr;
    int32_t retrigZeroed_ = 0; // retrig_ holds only 0 up to here (0: unknown)
    int32_t* shift_ = nullptr;
    float* calcCut_ = nullptr;
    float* calcRes_ = nullptr;

    float lastWaveModulation_ = -1.0f;
    int32_t lastWaveParam_ = 0;
    int32_t effectiveWave_ = 0;
    const float* selectedWave_ = nullptr;
};

} // namespace orvik
