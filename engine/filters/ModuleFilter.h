#pragma once

#include "engine/common/ModuleInterfaces.h"
#include "engine/common/SmoothedParam.h"
#include "engine/filters/ComboFilter.h"
#include "engine/filters/DizerozFilter.h"
#include "engine/filters/FilterModelArgs.h"
#include "engine/filters/RazerozFilter.h"
#include "engine/filters/ShaperFilter.h"
#include "engine/filters/VerozizaFilter.h"
#include "engine/filters/ZadivFilter.h"

#include <memory>

namespace orvik {

class ModuleFilter;

// Filter types of a slot (the type list) and the number of modes any type offers.
enum FilterType : int {
    kFilterOff = 0, kFilterVeroziza, kFilterZadiv, kFilterRazeroz, kFilterDizeroz, kFilterCombo, kFilterShaper,
    kFilterTypeCount
};
inline constexpr int kFilterModeCount = 6;

// One voice of the filter section: two slots in series or parallel, each
// running one of the models, cross-faded by the balance. Every model's state
// exists once per slot, so switching the type never allocates and a model
// keeps its state while another type is selected.
class VoiceFilter : public Voice {
public:
    VoiceFilter(int index, ModuleFilter* module) : index_(index), module_(module) {}

    // One block, in the stages below; the module runs each stage for all its
    // sounding voices before the next, so the ladder models of four voices run
    // side by side.
    void process(int n, int sampleRate, float* in1L, float* in1R, float* in2L, float* in2R);
    void clearState();

    // Stage 1: takes the block's inputs, key-tracked cutoff and retrigger flags;
    // false when the voice has no buffers.
    bool beginBlock(int n, int sampleRate, float* in1L, float* in1R, float* in2L, float* in2R);
    // The model arguments of slot 0 or 1 for this block: its input, output, and
    // modulated cutoff and resonance (valid until another voice asks).
    FilterModelArgs slotArgs(int slot);
    // Runs slot 0 or 1 with its type and mode; a ladder model's lane instead
    // when `lane` is given and the slot runs one (then true).
    bool runSlot(int slot, LadderLane* lane = nullptr);
    // Between the slots: serial routing feeds filter 1's output into filter 2.
    void routeSlots();
    // Last stage: the balance of the two slots into out1.
    void finishBlock();
    // routeSlots, slot 1 and finishBlock in one pass when slot 1 passes its input
    // through: out1 = (1 - b) out1 + b (in2 + out1), or b in2 in parallel, the same
    // sums; the second input and out2 are left as they were.
    void finishPassingSecondSlot();

    RazerozFilter razeroz[2];
    VerozizaFilter veroziza[2];
    ZadivFilter zadiv[2];
    DizerozFilter dizeroz[2];
    ComboFilter combo[2];
    ShaperFilter shaper[2];

    int32_t lastLength = 0;
    float* out1L = nullptr;
    float* out1R = nullptr;
    float* out2L = nullptr;
    float* out2R = nullptr;
    float* calcCut = nullptr;
    float* calcRes = nullptr;
    float* calcCut2 = nullptr;
    float* calcRes2 = nullptr;
    float* linkCut = nullptr;
    float* keyCut = nullptr;
    int32_t* retrigger = nullptr;

private:
    const float* modulate(int local, const float* base) const;

    int index_;
    ModuleFilter* module_;
    // The block being processed (audio thread).
    int n_ = 0;
    int sampleRate_ = 44100;
    bool fromSilence_ = false;
    bool retriggers_ = true; // false: no record of the block carries a gate (the retrigger row is not filled)
    float* in_[2][2] = {}; // slot, channel
};

// The filter section ("filter").
class ModuleFilter : public FilterModule {
public:
    enum Local {
        kRouting = 0, kLink, kType1, kMode1, kCutoff1, kResonance1, kType2, kMode2, kCutoff2, kResonance2,
        kKeyTrack, kBalance, kLocalCount
    };

    ModuleFilter();
    ~ModuleFilter() override;

    void initVoices() override;
    void setParameter(int local, float value) override;
    void setBlockSize(int maxSamples) override;
    float** outputs2(int index) override;
    Voice* voice(int i) override;

    using FilterModule::processVoices;
    void processVoices(int n, float* const* in1, float* const* in2) override;
    void clearState() override;

    VoiceFilter* filterVoice(int i) { return i >= 0 && i < kVoiceCount ? voices_[i].get() : nullptr; }

private:
    friend class VoiceFilter;

    // Runs slot 0 or 1 of the given voices for the block.
    void runSlots(int slot, VoiceFilter* const* voices, int count, int n);
    // Slot 0 or 1 copies its input to its output with its type and mode.
    bool slotPassesThrough(int slot) const;

    // Written by setParameter (any thread, single 32-bit stores), read per block.
    int32_t routing_ = 0; // 0 serial, 1 parallel
    int32_t link_ = 0;
    int32_t type1_ = 0;
    int32_t mode1_ = 0;
    SmoothedParam cutoff1_;
    SmoothedParam resonance1_;
    int32_t type2_ = 0;
    int32_t mode2_ = 0;
    SmoothedParam cutoff2_;
    SmoothedParam resonance2_;
    float keyTrack_ = 0.0f;
    SmoothedParam balance_;

    std::unique_ptr<VoiceFilter> voices_[kVoiceCount];
    float* outputs_[2][2 * kVoiceCount] = {};
};

} // namespace orvik
