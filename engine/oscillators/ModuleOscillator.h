#pragma once

#include "engine/common/Module.h"
#include "engine/oscillators/OscillatorParams.h"
#include "engine/oscillators/OscillatorTables.h"
#include "engine/notes/RandomBag.h"
#include "engine/oscillators/VoiceOscillator.h"
#include "engine/wavetables/WaveTableResidency.h"

#include <array>
#include <memory>

namespace orvik {

// One of the four oscillators ("osc1".."osc4"): its 17 parameters, the shuffled
// start-phase bags, the unison phase slots that analog mode continues from, and
// 17 voices.
class ModuleOscillator : public ModulePoly {
public:
    ModuleOscillator();
    ~ModuleOscillator() override;

    void initVoices() override;
    void setParameter(int local, float value) override;
    void setBlockSize(int maxSamples) override;
    float** outputs(int index) override;
    float** outputs2(int index) override;
    Voice* voice(int i) override;
    // Runs the smoothers, then the voices whose amplitude envelope is active
    // (the mono voice as well when its output is a modulation source, usage 2).
    void processVoices(int n, int usage) override;

    const OscillatorParams& params() const { return params_; }
    VoiceOscillator* oscillatorVoice(int i) { return voices_[static_cast<size_t>(i)].get(); }

    // For the voices.
    EngineContext* context() const { return context_; }
    BufferPool* pool() const { return pool_; }
    ModuleMatrix* matrix() const { return matrix_; }
    RandomBag& setupBag() { return setupBag_; }
    RandomBag& kernelBag() { return kernelBag_; }
    float** phaseSlots() { return phaseSlots_.data(); }

private:
    WaveTableResidency residency_; // the tables stay in memory while an oscillator exists
    OscillatorParams params_;
    int blockSize_ = 0; // samples every buffer holds (prepare)
    RandomBag setupBag_{OscillatorTables::phaseBagA, OscillatorTables::phaseBagB, 18};
    RandomBag kernelBag_{OscillatorTables::phaseBagA, OscillatorTables::phaseBagB, 18};
    // Slot k points at the phase a new note's unison copy k continues from in
    // analog mode (audio thread only).
    std::array<float*, OscillatorTables::maxUnison> phaseSlots_{};
    std::array<float, OscillatorTables::maxUnison> initialPhases_{};
    std::array<std::unique_ptr<VoiceOscillator>, kVoiceCount> voices_;
    std::array<float*, kVoiceCount> leftOutputs_{};
    std::array<float*, 2 * kVoiceCount> stereoOutputs_{};
};

} // namespace orvik
