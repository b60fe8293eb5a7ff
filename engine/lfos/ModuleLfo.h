#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/common/Module.h"
#include "engine/common/SmoothedParam.h"
#include "engine/lfos/VoiceLfo.h"
#include "engine/notes/RandomBag.h"
#include "engine/wavetables/WaveTableResidency.h"

namespace orvik {

// One of the four LFOs ("lfo1".."lfo4"): free or tempo-synced rate, 52 forms (five
// computed shapes and 47 table waves with morphing between neighbours), a start
// phase or a free-running phase with random starts, rate drift, level offset,
// amount and fade-in. Runs per voice or, with its mono switch, once for all voices;
// its 17 output buffers are matrix sources LFO1-LFO4.
class ModuleLfo : public ModulePoly {
public:
    enum Local {
        kRate = 0, kTime, kSym, kSync, kMono, kMorph, kPhase, kForm, kAmp, kFadeIn, kDrift, kLocalCount
    };
    enum Form { kSin = 0, kTri, kSqr, kSampleHold, kSampleGlide, kFirstTableForm };

    // Global parameter shared by all four LFOs: the rate of all LFOs ("lfo_all_rt").
    static constexpr int kAllRateParam = 724;

    ModuleLfo();
    ~ModuleLfo() override;

    void initVoices() override;
    void setParameter(int local, float value) override;
    void setBlockSize(int maxSamples) override;
    float** outputs(int index) override;
    Voice* voice(int i) override;
    void processVoices(int n, int usage) override;

    VoiceLfo* lfoVoice(int i) { return i >= 0 && i < kVoiceCount ? voices_[static_cast<size_t>(i)].get() : nullptr; }

    // The engine's clock in seconds, `offset` samples into the block; the restart rule reads it.
    double now(int offset) const;

    // Start phase of a phase value: 0 (free-running) below 0.03, 0.25 up to 0.06,
    // then spread over the cycle.
    static float startPhaseOf(float phaseValue);

    // Decoded values, for the voices.
    float freeRate() const { return freeRate_; }
    int division() const { return division_; }
    int sync() const { return sync_; }
    int mono() const { return mono_; }
    float startPhase() const { return startPhase_; }
    int form() const { return form_; }
    float amount() const { return amount_; }
    float fadeIn() const { return fadeIn_; }
    int drift() const { return drift_; }
    const float* symBuffer() const { return sym_.buffer; }
    const float* morphBuffer() const { return morph_.buffer; }
    // The previous, current and next table waves of a table form (level 0 of each).
    const float* waveCycle(int which) const;
    // The sine the "Sin" form reads (the bank's wave 0, level 0).
    const float* sineCycle() const;
    RandomBag& bag() { return bag_; }
    ModuleMatrix* matrix() const { return matrix_; }
    BufferPool* pool() const { return pool_; }

private:
    WaveTableResidency residency_; // the tables are built and resident before any block reads them

    // Written by setParameter (host parameter thread or processing thread) as single
    // 32-bit stores; the voices read them at their next block.
    float freeRate_ = 0.0f;
    int32_t division_ = 0;
    SmoothedParam sym_;
    int32_t sync_ = 0;
    int32_t mono_ = 0;
    SmoothedParam morph_;
    float phaseValue_ = 0.0f;
    int32_t form_ = 0;
    float amount_ = 0.5f;
    float fadeIn_ = 0.0f;
    int32_t drift_ = 0;
    float startPhase_ = 0.0f;
    int32_t waveRefs_[3] = {48, 2, 3}; // previous, current, next wave of the bank

    // Processing thread only.
    RandomBag bag_;
    int blockSize_ = 0;
    std::array<std::unique_ptr<VoiceLfo>, kVoiceCount> voices_;
    std::array<float*, kVoiceCount> outputTable_{};
};

} // namespace orvik
