#pragma once

#include "engine/common/Component.h"
#include "engine/common/ModuleInterfaces.h"
#include "engine/common/SmoothedParam.h"

namespace orvik {

// Shared shape of the effect modules: a block of smoothed parameters rendered
// per block and modulated by the matrix, a Component that owns the block buffers
// and delay lines, and the common skip rules of process.
class ModuleFx : public EffectModule {
public:
    static constexpr int kMaxSmoothed = 16;
    // The matrix evaluates effect destinations for the mono/global voice.
    static constexpr int kGlobalVoice = 16;

    void initVoices() override;
    void setSampleRate(float rate) override;
    void setBlockSize(int maxSamples) override;
    void clearDelayLines() override;

protected:
    // oversampling multiplies the component's block buffers; hasDelayLines lets a
    // sample-rate change reallocate the component's lines.
    ModuleFx(Component& component, int oversampling, bool hasDelayLines);

    // Registers smoothed value `index` for local parameter `local`, at `initial`.
    void addSmoothed(int index, int local, float initial);

    // The common entry checks: false when the wet parameter's target is exactly 0
    // and nothing modulates it, or when muted. Otherwise switches flush-to-zero on
    // and notes that the delay lines may hold sound from here on.
    bool shouldRun(int wetIndex, int mute);
    // Renders every smoothed value for n samples.
    void runSmoothers(int n);
    void runSmoother(int index, int n);
    // The per-sample value of smoothed value `index` after the matrix.
    const float* modulated(int index, int n);
    // The engine's sample rate and the last positive host tempo in beats per minute.
    float engineRate() const;
    float hostTempo() const;
    // True once the pool handed out every buffer this module needs; a module
    // whose buffers are missing passes the chain buffers through.
    bool buffersReady() const { return ready_; }

    // Targets set by setParameter, rendered by the block; processing thread only.
    SmoothedParam smoothed_[kMaxSmoothed];
    int smoothedLocal_[kMaxSmoothed] = {};
    int smoothedCount_ = 0;

private:
    void updateReady();

    Component& component_;
    bool ready_ = false;
    // Whether the delay lines may hold anything but zeros: an effect that never ran
    // since its lines were taken or cleared has nothing to clear (and clearing would
    // take up memory its lines have not used). Processing thread.
    bool linesWritten_ = false;
    int oversampling_;
    bool hasDelayLines_;
};

} // namespace orvik
