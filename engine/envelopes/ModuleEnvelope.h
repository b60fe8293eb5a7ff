#pragma once

#include "engine/common/ModuleInterfaces.h"
#include "engine/envelopes/EnvelopeGenerator.h"

#include <memory>

namespace orvik {

class ModuleEnvelope;

// One voice of an envelope module.
class VoiceEnvelope : public Voice {
public:
    VoiceEnvelope(int index, const ModuleEnvelope* module) : index_(index), module_(module) {}

    void reset() override {}
    // Zeroes the output and returns the stage machine to idle.
    void resetEnvelope();

    // One block of n samples with the voice's per-sample note records.
    void process(int n, float sampleRate, const VoiceSampleRecord* records, ModuleMatrix* matrix, bool gates = true);

    EnvelopeGenerator generator;
    float* output = nullptr;
    int32_t outputLength = 0;

private:
    int index_;
    const ModuleEnvelope* module_;
};

// An envelope module ("env1".."env4"): attack, decay, slope, hold and release
// with a curve choice each. Envelope 1 is the amplitude envelope: its voices'
// state decides which voices the other voice modules process.
class ModuleEnvelope : public EnvelopeModule {
public:
    enum Local {
        kAttack = 0, kDecay, kSustain, kSlopeTime, kSlopeLevel, kRelease,
        kAttackCurve, kDecayCurve, kSlopeCurve, kReleaseCurve, kLocalCount
    };

    ModuleEnvelope();
    ~ModuleEnvelope() override;

    void initVoices() override;
    void setParameter(int local, float value) override;
    void setBlockSize(int maxSamples) override;
    float** outputs(int index) override;
    Voice* voice(int i) override;
    void processVoices(int n, int usage) override;

    void updateActive() override;
    void resetAll() override;
    void setAmp(bool amp) override { amp_ = amp; }
    AmpEnvelopeTables ampTables() override;

    bool isAmp() const { return amp_; }
    VoiceEnvelope* envelopeVoice(int i) { return i >= 0 && i < kVoiceCount ? voices_[i].get() : nullptr; }

    // The block values of one voice (modulated, then turned into rates).
    EnvelopeBlockValues blockValues(int voice, int n, float sampleRate, ModuleMatrix* matrix) const;

private:
    bool amp_ = false;
    // Written by setParameter (any thread, single 32-bit stores), read per block.
    float attack_ = 0.0f;
    float decay_ = 0.0f;
    float sustain_ = 1.0f;
    float slopeTime_ = 0.0f;
    float slopeLevel_ = 0.0f;
    float release_ = 0.0f;
    int32_t curves_[4] = {0, 0, 0, 0}; // attack, decay, slope, release

    std::unique_ptr<VoiceEnvelope> voices_[kVoiceCount];
    int32_t* previousStageTable_[kVoiceCount] = {};
    int32_t* activeTable_[kVoiceCount] = {};
    float* phaseTable_[kVoiceCount] = {};
    float* levelAtRetriggerTable_[kVoiceCount] = {};
    int32_t* startedFromSilenceTable_[kVoiceCount] = {};
    float* outputTable_[kVoiceCount] = {};
};

} // namespace orvik
