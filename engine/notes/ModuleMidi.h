#pragma once

#include "engine/common/ModuleInterfaces.h"
#include "engine/notes/MidiVoice.h"
#include "engine/notes/MonoNoteStack.h"
#include "engine/notes/PolyAllocator.h"
#include "engine/notes/RandomBag.h"

#include <memory>
#include <vector>

namespace orvik {

// Note handling ("midi"): turns note events into the per-voice control signals
// every other voice module reads. Voices 0-15 are fed by the poly allocator in
// the poly modes; the mono voice 16 by the note stack, in every mode.
class ModuleMidi : public NoteModule {
public:
    enum Local {
        kMode = 0, kPoly, kGlideLog, kGlide, kDrift, kBendUp, kBendDown, kPitchShift, kPitchFine, kLocalCount
    };

    ModuleMidi();
    ~ModuleMidi() override;

    void initVoices() override;
    int bindParam(int local, int global) override;
    void setParameter(int local, float value) override;
    void setBlockSize(int maxSamples) override;
    Voice* voice(int i) override;

    void noteOn(int offset, int note, int velocity) override;
    void polyNoteOn(int offset, int note, int velocity) override;
    void polyNoteOff(int offset, int note) override;
    void monoNoteOn(int offset, int note, int velocity) override;
    void monoNoteOff(int offset, int note) override;
    void resetVoiceEventQueues() override;
    void clearVoiceBuffers() override;
    void renderVoices(int n, const float* bend) override;
    float glide() const override { return glide_; }
    float lastGlide() const override { return lastGlide_; }
    void setGlide(float modulatedGlide, float coefficient) override;
    void setAmpEnvelopeTables(int32_t* const* previousStage, float* const* phase) override;
    NoteOutputs noteOutputs() override;
    void setTuningTable(const float* table, int steps) override;
    void clearTuning() override;
    void setTuningRefNote(int note) override;
    void setTuningA4(int index) override;

    MidiVoice* midiVoice(int i) { return i >= 0 && i < kVoiceCount ? voices_[i] : nullptr; }
    const MonoNoteStack& monoStack() const { return monoStack_; }
    const PolyAllocator& polyAllocator() const { return polyAllocator_; }
    const TuningUnit& tuning() const { return tuning_; }
    float bendUp() const { return bendUp_; }
    float bendDown() const { return bendDown_; }

private:
    MonoNoteStack monoStack_;
    PolyAllocator polyAllocator_;
    RandomBag randomBag_;
    std::unique_ptr<MidiVoice> owned_[kVoiceCount];
    MidiVoice* voices_[kVoiceCount] = {};

    float* velocityTable_[kVoiceCount] = {};
    float* inverseVelocityTable_[kVoiceCount] = {};
    float* keyTable_[kVoiceCount] = {};
    float* keyFollowTable_[kVoiceCount] = {};
    int32_t* eventFlagTable_[kVoiceCount] = {};
    float* randomBipolarTable_[kVoiceCount] = {};
    float* randomUnipolarTable_[kVoiceCount] = {};
    VoiceSampleRecord* recordTable_[kVoiceCount] = {};
    const int32_t* blockEventTable_[kVoiceCount] = {};
    float* constant10Table_[kVoiceCount] = {};
    float* constant50Table_[kVoiceCount] = {};
    std::vector<float> constant10_; // matrix source "Constant_10%"
    std::vector<float> constant50_; // matrix source "Constant_50%"

    // Written by setParameter (processing or the host's parameter thread, single
    // 32-bit stores) and by the core's tuning calls; read by the next block.
    TuningUnit tuning_;
    float bendUp_ = 0.0f;
    float bendDown_ = 0.0f;
    float glide_ = 0.0f;
    float lastGlide_ = 0.0f;
};

} // namespace orvik
