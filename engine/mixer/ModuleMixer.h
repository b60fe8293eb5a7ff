#pragma once

#include "engine/common/ModuleInterfaces.h"
#include "engine/common/SmoothedParam.h"

#include <memory>

namespace orvik {

class ModuleMixer;

// One voice of the mixer: levels, pans and splits the four oscillators of the
// voice between the two filter inputs.
class VoiceMixer : public Voice {
public:
    VoiceMixer(int index, ModuleMixer* module) : index_(index), module_(module) {}

    void process(int n);

    const float* inputL[4] = {nullptr, nullptr, nullptr, nullptr};
    const float* inputR[4] = {nullptr, nullptr, nullptr, nullptr};
    float* out1L = nullptr;
    float* out1R = nullptr;
    float* out2L = nullptr;
    float* out2R = nullptr;

private:
    int index_;
    ModuleMixer* module_;
};

// The oscillator mixer ("mix"). Its level and mute settings also decide which
// oscillators the engine renders at all.
class ModuleMixer : public MixerModule {
public:
    enum Local { kPan1 = 0, kLevel1 = 4, kMixto1 = 8, kMute1 = 12, kLocalCount = 16 };

    ModuleMixer();
    ~ModuleMixer() override;

    void initVoices() override;
    void setParameter(int local, float value) override;
    void setBlockSize(int maxSamples) override;
    float** outputs2(int index) override;
    Voice* voice(int i) override;

    void processParams(int n) override;
    int oscillatorGate(int osc) const override;
    void mixVoice(int voice, int n, float* const* inputs) override;

    VoiceMixer* mixerVoice(int i) { return i >= 0 && i < kVoiceCount ? voices_[i].get() : nullptr; }

private:
    friend class VoiceMixer;

    // Smoother targets and flags are written by setParameter (any thread, single
    // 32-bit stores) and read by the next block.
    SmoothedParam pan_[4];
    SmoothedParam level_[4];
    SmoothedParam mixto_[4];
    int32_t on_[4] = {1, 1, 1, 1};
    int32_t use_[4] = {0, 0, 0, 0}; // 0 off, 1 below level 0.03 (modulation only), 2 audible

    std::unique_ptr<VoiceMixer> voices_[kVoiceCount];
    float* outputs_[2][2 * kVoiceCount] = {};
};

} // namespace orvik
