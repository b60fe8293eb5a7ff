#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "core/Mutex.h"
#include "engine/arp/ArpEngine.h"
#include "engine/arp/StepClock.h"
#include "engine/common/ModuleInterfaces.h"

namespace orvik {

// The arpeggiator ("arp1"): turns the held keys into a tempo-synced stream of
// notes that replaces the direct notes while it is on, and publishes the matrix
// source "ArpStep" and a per-sample restart marker for the step sequencers.
//
// Threads: the engine's note entry points (queueNoteOn, noteOff) may run on any
// thread and meet the block only through the input queue and the directly held
// keys, both under queueLock_. setParameter stores single 32-bit values.
// Everything else runs on the processing thread.
class ModuleArp : public ArpModule {
public:
    static constexpr int kQueueCapacity = 1024;
    static constexpr int kParamOn = 48;
    static constexpr int kParamLength = 49;
    static constexpr int kParamSpeed = 50;
    static constexpr int kParamSwing = 51;
    static constexpr int kParamMode = 52;
    static constexpr int kParamVelocity = 53;
    static constexpr int kParamOctave = 54;
    static constexpr int kParamWrap = 55;

    ModuleArp();
    ~ModuleArp() override;

    void initVoices() override;
    void setParameter(int local, float value) override;
    void setBlockSize(int maxSamples) override;
    Voice* voice(int) override { return nullptr; }
    // The block: queue, clock, steps and the notes they sound.
    void processVoices(int n, int usage) override;
    // Slot 9: 17 pointers, all to the step buffer.
    float** outputs(int index) override;

    bool isOn() const override { return on_ != 0; }
    void queueNoteOn(int offset, int note, int velocity) override;
    void noteOff(int offset, int note) override;
    int outputEventCount() const override { return outputCount_; }
    const ArpEvent* outputEvents() const override { return output_.data(); }
    void clearEventQueues() override;
    const int32_t* restartBuffer() const override { return restart_.data(); }
    void clearRestartBuffer() override;
    bool clockRunning() const override;
    int stepPosition() const override { return clock_.displayedStep[0]; }
    void resetStepPosition() override { clock_.displayedStep[0] = 0; }

    const StepClock& clock() const { return clock_; }
    const ArpEngine& engine() const { return engine_; }
    int directKeyCount() const;

private:
    struct DirectKey {
        int32_t note = 0;
        int32_t velocity = 0;
        int32_t offset = 0;
    };
    static constexpr int kMaxDirectKeys = 256;

    // Note length in samples of a step just started.
    int noteLength() const;
    // Takes the queued events and the pending release under the lock; true when events came.
    bool drainQueue();

    int32_t on_ = 0; // written by setParameter, read by the engine and the block
    int32_t lastOn_ = 0;
    int32_t patternDirty_ = 0; // set by setParameter (a pattern field changed), cleared by the block

    mutable Mutex queueLock_;
    // Guarded by queueLock_: filled by the note entry points, emptied by the block.
    std::array<ArpEvent, kQueueCapacity> queue_{};
    int queueCount_ = 0;
    std::array<DirectKey, kMaxDirectKeys> directKeys_{};
    int directCount_ = 0;
    // Set by noteOff when the last direct key went up, taken by the block without the lock.
    std::atomic<int32_t> releasePending_{0};

    // The block's copy of the queue, so the lock is held only to copy.
    std::array<ArpEvent, kQueueCapacity> pending_{};

    std::array<ArpEvent, kQueueCapacity> output_{};
    int outputCount_ = 0;

    StepClock clock_;   // parameter fields from setParameter (plain stores), the rest the block's own
    ArpEngine engine_;  // likewise
    std::array<int32_t, kMaxBlockSize> restart_{};
    int32_t restartWritten_ = 0;
    float* stepBuffer_ = nullptr; // "ArpStep", from the pool
    int capacity_ = 0;
    std::array<float*, kVoiceCount> stepTable_{};
    float stepValue_ = 0.0f;
    int32_t stepCountdown_ = 0;
};

} // namespace orvik
