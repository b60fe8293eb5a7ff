/*
 * Turns sixteen step curves into one control level per sample, for one shared sequence or for
 * separate voices. Parameter changes rebuild step tables and mark the clock dirty; processVoices
 * then settles the rate, refreshes the clock's increments and picks the voices, and a run method
 * advances the clock and looks up each level. Results land in pool buffers that outputs maps to
 * voices, so setBlockSize must come before processing. The arpeggiator state from setClockInputs
 * steers both the choice of run method and that mapping.
 */
#include "engine/steppers/ModuleStepper.h"

#include <algorithm>
#include <cmath>

#include "engine/arp/ClockDivisions.h"
#include "engine/common/BufferPool.h"
#include "engine/common/EngineContext.h"
#include "engine/common/ParamDecode.h"
#include "engine/matrix/ModuleMatrix.h"

namespace orvik {

namespace {
// Modulation moves a synced division by at most 20 list places (towards shorter notes).
constexpr float kDivisionSpan = 0.02016f;

// std::clamp lets a NaN through, and later code casts the result to int, so non-finite input is
// replaced first.
float stepperUnit(float v) { return std::clamp(finiteOrZero(v), 0.0f, 1.0f); }
} // namespace

ModuleStepper::ModuleStepper() = default;
ModuleStepper::~ModuleStepper() = default;

void ModuleStepper::initVoices() {
    mono_ = 0;
    arpOn_ = 0;
    arpRestart_ = nullptr;
    arpRunning_ = 0;
    displayedStep_ = 0;
    rate_ = time_ = arpSpeed_ = 0.0f;
}

void ModuleStepper::setParameter(int local, float value) {
    const float v = stepperUnit(value);
    StepperStep* changed = nullptr;
    if (local >= 0 && local < kParamRepeats) {
        // The first 64 parameters are four fields of 16 steps each: local 35 gives field 35 / 16 =
        // 2, crvX, of step 35 % 16 = 3.
        StepperStep& s = steps_[static_cast<size_t>(local % kSteps)];
        switch (local / kSteps) {
        case 0: s.start = v; break;
        case 1: s.end = v; break;
        case 2: s.crvX = v; break;
        default: s.crvY = v; break;
        }
        changed = &s;
    } else if (local >= kParamRepeats && local < kParamRepeats + kSteps) {
        changed = &steps_[static_cast<size_t>(local - kParamRepeats)];
        // v = 0.5 gives 1.995, cut to 1, so 2 repeats; v = 1 gives 3.99, cut to 3, so 4.
        changed->repeats = 1 + std::min(static_cast<int>(v * 3.99f), 3);
    } else if (local >= kParamHold && local < kParamHold + kSteps) {
        changed = &steps_[static_cast<size_t>(local - kParamHold)];
        changed->hold = decodeSwitch(v);
    } else {
        switch (local) {
        case kParamRate: rate_ = v; break;
        case kParamTime: time_ = v; break;
        case kParamArpSpeed: arpSpeed_ = v; break;
        case kParamMode: clock_.syncMode = decodeItem1000(v, 3); break;
        case kParamStart: clock_.startStep = decodeItem1000(v, kSteps); break;
        case kParamStop: clock_.endStep = decodeItem1000(v, kSteps); break;
        case kParamMono: mono_ = decodeSwitch(v); break;
        case kParamRetrigger: clock_.retrigger = decodeSwitch(v); break;
        case kParamLoop: clock_.loop = decodeSwitch(v); break;
        case kParamSwing: clock_.swing = v; break;
        // An unknown or negative index leaves without marking the clock dirty.
        default: return;
        }
    }
    if (changed)
        changed->rebuild();
    clock_.dirty = 1;
}

void ModuleStepper::setBlockSize(int maxSamples) {
    capacity_ = std::clamp(maxSamples, 0, kMaxBlockSize);
    for (float*& b : buffers_) {
        // The first failed allocation zeroes capacity_, so the remaining buffers become null and
        // processVoices returns before it writes to any.
        b = pool_ && capacity_ > 0 ? pool_->allocateNamed(static_cast<uint32_t>(capacity_), "stepper out") : nullptr;
        if (!b)
            capacity_ = 0;
    }
}

float** ModuleStepper::outputs(int) {
    for (int v = 0; v < kVoiceCount; ++v)
        table_[static_cast<size_t>(v)] = buffers_[static_cast<size_t>(mono_ || arpOn_ ? kMonoVoice : v)];
    return table_.data();
}

// Keeps the pointer, not the flags: the buffer must cover the whole block and stay valid until
// processVoices has run. Null means no restarts.
void ModuleStepper::setClockInputs(const int32_t* restartBuffer, int arpOn, int running) {
    arpRestart_ = restartBuffer;
    arpOn_ = arpOn;
    arpRunning_ = running;
}

float ModuleStepper::lookup(int s, float phase) const {
    // The mask wraps step 16 to 0, which works because kSteps is a power of two.
    return steps_[static_cast<size_t>(s & (kSteps - 1))].lookup(phase);
}

void ModuleStepper::runArpSequence(int n) {
    float* out = buffers_[kMonoVoice];
    const EngineContext& context = StepClock::contextOr(context_);
    for (int i = 0; i < n; ++i) {
        clock_.advance(kMonoVoice, arpRestart_ ? arpRestart_[i] : 0, i, context);
        out[i] = lookup(clock_.displayedStep[kMonoVoice], clock_.displayedPhase[kMonoVoice]);
    }
}

void ModuleStepper::runVoices(int n, const int* voices, int count) {
    const EngineContext& context = StepClock::contextOr(context_);
    int32_t* const* flags = context.eventFlags;
    // Voice by voice: each voice's clock index is its own, so the order of samples
    // within a voice is all that matters.
    for (int c = 0; c < count; ++c) {
        const int m = voices[c];
        const int32_t* f = flags ? flags[m] : nullptr;
        float* out = buffers_[static_cast<size_t>(m)];
        for (int i = 0; i < n; ++i) {
            const int restart = f && (f[i] & kEventLfoRestart) ? StepClock::kFlagRestart : 0;
            clock_.advance(m, restart, i, context);
            out[i] = lookup(clock_.displayedStep[static_cast<size_t>(m)], clock_.displayedPhase[static_cast<size_t>(m)]);
        }
    }
}

void ModuleStepper::processVoices(int n, int usage) {
    n = std::min(n, capacity_);
    if (n <= 0)
        return;
    // Rate: a free rate, or a division that modulation shortens by up to 20 places.
    const int g = globalIndex(kParamRate);
    if (clock_.syncMode == StepClock::kFree) {
        clock_.freeRate = matrix_ ? matrix_->modulatedValue(g, rate_, n, kMonoVoice) : rate_;
    } else {
        const float m = matrix_ ? matrix_->modulatedValue(g, 0.0f, n, kMonoVoice) : 0.0f;
        // A time_ of 5 / 999 with m = 0.5 gives 0.015085 x 999.99, cut to division 15; the cap
        // keeps the index from passing 20.
        const float x = std::min(m * kDivisionSpan + time_, kDivisionSpan) * 999.99f;
        clock_.division = std::clamp(static_cast<int>(x), 0, kClockDivisionCount - 1);
    }
    clock_.swingDivision = std::clamp(static_cast<int>(arpSpeed_ * 999.99f), 0, kClockDivisionCount - 1);
    // Modulation can move the rate without setParameter being called, so a change is detected
    // here, before the increments are updated.
    if (clock_.freeRate != lastFreeRate_ || clock_.division != lastDivision_) {
        lastFreeRate_ = clock_.freeRate;
        lastDivision_ = clock_.division;
        clock_.dirty = 1;
    }
    clock_.updateIncrements(StepClock::contextOr(context_));

    // The voices to run.
    int voices[kVoiceCount] = {};
    int count = 0;
    int32_t* const* active = context_ ? context_->amp.active : nullptr;
    auto isActive = [&](int v) { return active && active[v] && *active[v] != 0; };
    if (context_ && isPolyMode(context_->currentVoiceMode) && !mono_) {
        for (int v = 0; v < kPolyVoiceCount; ++v)
            if (isActive(v))
                voices[count++] = v;
        // The mono voice goes last, so voices[0], whose step is displayed, is an active poly voice
        // whenever there is one.
        if (usage == 2)
            voices[count++] = kMonoVoice;
    } else if (isActive(kMonoVoice) || usage == 2) {
        voices[count++] = kMonoVoice;
    }

    if (arpOn_) {
        // The shared sequence advances even with no voice to run, so its position is kept up; only
        // the displayed step waits.
        runArpSequence(n);
        if (count > 0)
            displayedStep_ = clock_.step[kMonoVoice];
    } else {
        runVoices(n, voices, count);
        if (count > 0)
            displayedStep_ = clock_.step[static_cast<size_t>(voices[0])];
    }
}

} // namespace orvik
