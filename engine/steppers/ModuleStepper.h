#pragma once

#include <array>
#include <cstdint>

#include "engine/arp/StepClock.h"
#include "engine/common/ModuleInterfaces.h"
#include "engine/steppers/StepperStep.h"

namespace orvik {

// A step sequencer ("stepper1", "stepper2"): up to 16 curved steps at a free or
// tempo-synced rate, per voice (each voice restarts on its own notes), as one
// mono sequence, or following the arpeggiator; the matrix sources "Stepper1" and
// "Stepper2".
//
// Threads: setParameter stores single 32-bit values and rebuilds the changed step's
// table on the caller's thread (the engine's parameter path); the block runs on the
// processing thread.
class ModuleStepper : public StepperModule {
public:
    static constexpr int kSteps = 16;
    static constexpr int kParamRepeats = 64;
    static constexpr int kParamRate = 80;
    static constexpr int kParamTime = 81;
    static constexpr int kParamArpSpeed = 82;
    static constexpr int kParamMode = 83;
    static constexpr int kParamStart = 84;
    static constexpr int kParamStop = 85;
    static constexpr int kParamMono = 86;
    static constexpr int kParamRetrigger = 87;
    static constexpr int kParamLoop = 88;
    static constexpr int kParamSwing = 89;
    static constexpr int kParamHold = 90;

    ModuleStepper();
    ~ModuleStepper() override;

    void initVoices() override;
    void setParameter(int local, float value) override;
    void setBlockSize(int maxSamples) override;
    Voice* voice(int) override { return nullptr; }
    void processVoices(int n, int usage) override;
    // Slot 9: with mono or the arpeggiator on, every voice reads voice 16's sequence.
    float** outputs(int index) override;

    void setClockInputs(const int32_t* restartBuffer, int arpOn, int running) override;
    int stepPosition() const override { return displayedStep_; }
    void resetStepPosition() override { displayedStep_ = 0; }

    const StepClock& clock() const { return clock_; }
    const StepperStep& step(int k) const { return steps_[static_cast<size_t>(k)]; }
    // The level of step s at phase p.
    float lookup(int s, float phase) const;

private:
    void runArpSequence(int n);
    void runVoices(int n, const int* voices, int count);

    // Written by setParameter (the engine's parameter path) as plain stores and
    // table rebuilds; the block reads them at its next use.
    std::array<StepperStep, kSteps> steps_;
    StepClock clock_; // parameter fields from setParameter, the rest the block's own
    int32_t mono_ = 0;      // from setParameter, read by the block and outputs
    float rate_ = 0.0f;     // from setParameter: raw free rate, the matrix base of "Stepper_Rate"
    float time_ = 0.0f;     // from setParameter: raw division value, item / 999
    float arpSpeed_ = 0.0f; // from setParameter: the arpeggiator's speed; swing only on that division
    float lastFreeRate_ = -1.0f;
    int32_t lastDivision_ = -1;

    // Set by the engine before each block (processing thread).
    const int32_t* arpRestart_ = nullptr;
    int32_t arpOn_ = 0;
    int32_t arpRunning_ = 0;
    int32_t displayedStep_ = 0; // written by the block, read by the display capture

    int capacity_ = 0;
    std::array<float*, kVoiceCount> buffers_{}; // from the pool
    std::array<float*, kVoiceCount> table_{};
};

} // namespace orvik
