/*
 * Connects the note entry points to the arpeggiator and runs it sample by sample. Note events wait
 * in a locked queue until processVoices drains it into engine_, rebuilds the pattern if needed and
 * lets clock_ decide on which samples a step begins. Each step yields notes, collected in output_,
 * and a level written to the step buffer. Parameters are only stored when set; the block picks
 * them up through patternDirty_ and the clock's dirty flag.
 */
#include "engine/arp/ModuleArp.h"

#include <algorithm>
#include <cmath>

#include "engine/arp/ClockDivisions.h"
#include "engine/common/BufferPool.h"
#include "engine/common/EngineContext.h"
#include "engine/common/ParamDecode.h"
#include "engine/matrix/ModuleMatrix.h"

namespace orvik {

namespace {
constexpr int kLongestNote = 1 << 30; // a clock at rate 0 holds its notes until the keys go up
constexpr int kHoldOverlap = 5;       // a held step ties this many samples into the next
constexpr int kNoteOffsetItems = 49;  // -24..24 semitones
constexpr int kWrapItems = 17;        // "01".."16", "no"

float unit(float v) { return std::clamp(finiteOrZero(v), 0.0f, 1.0f); }
} // namespace

ModuleArp::ModuleArp() = default;
ModuleArp::~ModuleArp() = default;

// With retrigger and loop both set, a clock restart goes back to step 0, and the clock wraps after
// its end step instead of stopping.
void ModuleArp::initVoices() {
    clock_.syncMode = StepClock::kTempoSync;
    clock_.loop = 1;
    clock_.retrigger = 1;
    clock_.startStep = 0;
    on_ = 0;
    lastOn_ = 0;
    stepValue_ = 0.0f;
    stepCountdown_ = 0;
}

void ModuleArp::setParameter(int local, float value) {
    const float v = finiteOrZero(value);
    if (local >= 0 && local < 16) {
        engine_.noteOffset[static_cast<size_t>(local)] = decodeChoice(v, kNoteOffsetItems) - 24;
        // The pattern holds copies of the offsets, so a change is heard only after a rebuild. Step
        // velocities are read live and need none.
        patternDirty_ = 1;
    } else if (local >= 16 && local < 32) {
        clock_.hold[static_cast<size_t>(local - 16)] = decodeSwitch(v);
    } else if (local >= 32 && local < 48) {
        const size_t k = static_cast<size_t>(local - 32);
        engine_.stepLevel[k] = unit(v);
        // Scaling by 127.99 before truncating lets 1.0 reach 127, while 0.5 gives 63. Very small
        // levels become velocity 0, which playStep treats as a rest in the step velocity modes.
        engine_.stepVelocity[k] = std::clamp(static_cast<int>(unit(v) * 127.99f), 0, 127);
    } else {
        switch (local) {
        case kParamOn: on_ = decodeSwitch(v); break;
        case kParamLength: clock_.gateBase = unit(v); break;
        case kParamSpeed:
            clock_.division = decodeItem1000(v, kClockDivisionCount);
            // Keeping both divisions equal is what lets swing take effect in updateIncrements.
            clock_.swingDivision = clock_.division;
            break;
        case kParamSwing: clock_.swingBase = unit(v); break;
        case kParamMode:
            engine_.mode = decodeItem1000(v, ArpEngine::kModeCount);
            patternDirty_ = 1;
            break;
        case kParamVelocity: engine_.velocityMode = decodeItem1000(v, ArpEngine::kVelocityModeCount); break;
        case kParamOctave:
            engine_.octaves = decodeItem1000(v, 4);
            patternDirty_ = 1;
            break;
        case kParamWrap:
            engine_.wrap = decodeItem1000(v, kWrapItems);
            // The engine takes 16 as no wrap, but the clock needs a real last step.
            clock_.endStep = std::min(engine_.wrap, StepClock::kSteps - 1);
            patternDirty_ = 1;
            break;
        default: return;
        }
    }
    clock_.dirty = 1;
}

void ModuleArp::setBlockSize(int maxSamples) {
    capacity_ = std::clamp(maxSamples, 0, kMaxBlockSize);
    // Without a pool or buffer the capacity drops to 0; the block then skips the step output but
    // still plays notes.
    stepBuffer_ = pool_ && capacity_ > 0 ? pool_->allocateNamed(static_cast<uint32_t>(capacity_), "arp step") : nullptr;
    if (!stepBuffer_)
        capacity_ = 0;
}

// Refilled on each call, so the pointers follow the buffer of the latest setBlockSize.
float** ModuleArp::outputs(int) {
    stepTable_.fill(stepBuffer_);
    return stepTable_.data();
}

void ModuleArp::queueNoteOn(int offset, int note, int velocity) {
    MutexLock lock(queueLock_);
    if (queueCount_ < kQueueCapacity)
        queue_[static_cast<size_t>(queueCount_++)] = ArpEvent{offset, 1, note, velocity};
    // Direct keys are recorded even while the arpeggiator is off, so that switching it on can
    // release them. Repeated notes are stored again, and one noteOff removes all their records.
    if (directCount_ < kMaxDirectKeys)
        directKeys_[static_cast<size_t>(directCount_++)] = DirectKey{note, velocity, offset};
}

void ModuleArp::noteOff(int offset, int note) {
    MutexLock lock(queueLock_);
    if (queueCount_ < kQueueCapacity)
        queue_[static_cast<size_t>(queueCount_++)] = ArpEvent{offset, 2, note, 0};
    int w = 0;
    for (int r = 0; r < directCount_; ++r)
        if (directKeys_[static_cast<size_t>(r)].note != note)
            directKeys_[static_cast<size_t>(w++)] = directKeys_[static_cast<size_t>(r)];
    // A note-off with no direct keys recorded must not trigger a release.
    const bool lastKeyUp = w == 0 && directCount_ > 0;
    directCount_ = w;
    if (lastKeyUp)
        releasePending_.store(1); // the block ends the sounding notes on its next sample
}

void ModuleArp::clearEventQueues() {
    MutexLock lock(queueLock_);
    queueCount_ = 0;
    outputCount_ = 0;
    engine_.clearEvents();
}

void ModuleArp::clearRestartBuffer() {
    if (!restartWritten_)
        return;
    // Restart markers stay until this call, because processVoices only adds them. restartWritten_
    // saves clearing the whole buffer when none was set.
    restart_.fill(0);
    restartWritten_ = 0;
}

bool ModuleArp::clockRunning() const { return engine_.startCountdown == 0 && !engine_.held().empty(); }

int ModuleArp::directKeyCount() const {
    MutexLock lock(queueLock_);
    return directCount_;
}

bool ModuleArp::drainQueue() {
    int count = 0;
    {
        MutexLock lock(queueLock_);
        count = queueCount_;
        std::copy(queue_.begin(), queue_.begin() + count, pending_.begin());
        queueCount_ = 0;
    }
    // Events are applied from the copy after the lock is released, so note entry points never wait
    // for the engine.
    for (int k = 0; k < count; ++k)
        engine_.applyEvent(pending_[static_cast<size_t>(k)]);
    return count > 0;
}

int ModuleArp::noteLength() const {
    const int s = clock_.step[0];
    const double inc = clock_.incrementOf(s);
    // Written this way, the test also catches NaN, and the divisions below never see a zero
    // increment.
    if (!(inc > 0.0))
        return kLongestNote;
    double length = 0.0;
    // At 24000 samples per step, a held step lasts 24005, so its note is still active when the
    // next step begins and the same pitch is tied. Otherwise a gate of 0.5 gives about 11880, and
    // even a full gate ends 1% early, so that notes separate.
    if (clock_.hold[static_cast<size_t>(s & (StepClock::kSteps - 1))])
        length = kHoldOverlap - std::trunc(-1.0 / inc); // one whole step and a little
    else
        length = std::trunc(static_cast<double>(clock_.gate) / inc * 0.99);
    return static_cast<int>(std::clamp(length, 0.0, static_cast<double>(kLongestNote)));
}

void ModuleArp::processVoices(int n, int usage) {
    n = std::clamp(n, 0, kMaxBlockSize);
    // Taking and clearing the flag in one operation keeps a release that arrives at the same
    // moment from being lost.
    if (releasePending_.exchange(0) != 0)
        engine_.endStartedNotes();
    // The block of a switch emits only note-offs at offset 0 and returns; queued keys stay there
    // for a later block.
    if (on_ != lastOn_) {
        lastOn_ = on_;
        outputCount_ = 0;
        if (on_) {
            // The keys sounding directly give way to the arpeggiator.
            MutexLock lock(queueLock_);
            for (int k = 0; k < directCount_ && outputCount_ < kQueueCapacity; ++k)
                output_[static_cast<size_t>(outputCount_++)] =
                    ArpEvent{0, 2, directKeys_[static_cast<size_t>(k)].note, 0};
        } else {
            // Must come before clearNotes, which empties the list the note-offs are built from.
            outputCount_ = engine_.releasePlaying(output_.data(), kQueueCapacity);
            engine_.clearNotes();
        }
        return;
    }
    // With usage nonzero the steps keep running while switched off; their note events are then not
    // copied to the output.
    if (!on_ && usage == 0)
        return;

    const bool events = drainQueue();
    if (events || patternDirty_) {
        // Cleared before the rebuild, so a parameter change arriving during it marks the pattern
        // again.
        patternDirty_ = 0;
        engine_.rebuildPattern();
    }
    clock_.gate = clock_.gateBase;
    clock_.swing = clock_.swingBase;
    if (matrix_) {
        clock_.gate = matrix_->modulatedValue(globalIndex(kParamLength), clock_.gateBase, n, kMonoVoice);
        clock_.swing = matrix_->modulatedValue(globalIndex(kParamSwing), clock_.swingBase, n, kMonoVoice);
    }
    // The matrix can move the swing from block to block, so the increments are recomputed each
    // time.
    clock_.dirty = 1;
    clock_.updateIncrements(StepClock::contextOr(context_));
    engine_.clearEvents();

    const EngineContext& context = StepClock::contextOr(context_);
    float* step = n <= capacity_ ? stepBuffer_ : nullptr;
    for (int i = 0; i < n; ++i) {
        int flags = 0;
        if (engine_.pendingStart) {
            if (engine_.startCountdown == 0) {
                engine_.pendingStart = 0;
                engine_.patternIndex = engine_.stepIndex = 0;
                engine_.restartFlag = 1;
            } else {
                // The countdown lives in the engine, so a start beyond this block carries over to
                // the next.
                engine_.startCountdown -= 1;
            }
        }
        if (engine_.restartFlag) {
            engine_.restartFlag = 0;
            restart_[static_cast<size_t>(i)] = 7;
            restartWritten_ = 1;
            flags = StepClock::kFlagRestart; // the clock restarts at the sample of the first key
        }
        if (engine_.startCountdown == 0 && !engine_.held().empty()) {
            clock_.advance(0, flags, i, context);
            if (clock_.stepChanged) {
                clock_.stepChanged = 0;
                // The clock has already moved, so this measures the step that is starting. The
                // same length drives both the note and the step level.
                const int length = noteLength();
                engine_.playStep(i, length);
                stepValue_ = engine_.stepLevel[static_cast<size_t>(engine_.mark)];
                stepCountdown_ = length;
            }
        }
        if (step) {
            if (stepCountdown_ > 0) {
                step[i] = stepValue_;
                stepCountdown_ -= 1;
            } else {
                step[i] = 0.0f;
            }
        } else if (stepCountdown_ > 0) {
            // Time still passes without a buffer, so the level ends at the right sample if output
            // resumes.
            stepCountdown_ -= 1;
        }
        // Runs even when no key is held, since sounding notes still have to count down to their
        // note-offs.
        engine_.serviceActive(i);
    }
    if (on_) {
        const ArpEvent* e = engine_.events();
        outputCount_ = std::min(engine_.eventCount(), kQueueCapacity);
        for (int k = 0; k < outputCount_; ++k) {
            output_[static_cast<size_t>(k)] = e[k];
            output_[static_cast<size_t>(k)].velocity = std::min(e[k].velocity, 127);
        }
    }
}

} // namespace orvik
