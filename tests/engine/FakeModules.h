/*
 * Declares fakes for each module interface the engine drives, together with the log they write to
 * and the creators that build them. Public fields serve as the controls and probes of a test: some
 * set what a fake returns or renders, others keep what the engine passed in. Output getters return
 * tables into storage owned by the fake, so a pointer the engine fetched once goes on showing
 * later writes. Overrides with empty bodies leave no trace in the log.
 */
#pragma once

// Stand-in modules that record what the engine asks of them, so the engine's
// order of work, dispatch and voice sum can be checked on their own.

#include <array>
#include <string>
#include <vector>

#include "engine/ModuleFactory.h"
#include "engine/common/EngineLimits.h"
#include "engine/common/ModuleInterfaces.h"

namespace orvik::test {

// Calls in the order the engine made them, e.g. "env1 set 0 0.5", "midi polyOff 12 60".
std::vector<std::string>& calls();
void record(const std::string& text);
std::string fmt(float v);
// Calls that start with prefix, in order.
std::vector<std::string> callsStartingWith(const std::string& prefix);

using Buffer = std::vector<float>;

// Seventeen per-voice buffers of the largest block, with the 17-pointer table.
struct VoiceBuffers {
    // The value fills each whole buffer, including the four samples beyond kMaxBlockSize.
    VoiceBuffers(float value = 0.0f);
    void fill(float value);
    std::array<Buffer, kVoiceCount> buffers;
    std::array<float*, kVoiceCount> table{};
};

// Note calls are only logged and start no voice: neither the event flags nor the envelope stages
// change, so a test that wants a sounding voice has to set those itself.
class FakeNote final : public NoteModule {
public:
    FakeNote();
    void initVoices() override {}
    // Returns the local number unchanged, so the numbers seen by setParameter() are the ones the
    // engine bound.
    int bindParam(int local, int) override { return local; }
    void setParameter(int local, float value) override;
    // There is no Voice object behind this fake, so callers get null for any index.
    Voice* voice(int) override { return nullptr; }
    void noteOn(int offset, int note, int velocity) override;
    void polyNoteOn(int offset, int note, int velocity) override;
    void polyNoteOff(int offset, int note) override;
    void monoNoteOn(int offset, int note, int velocity) override;
    void monoNoteOff(int offset, int note) override;
    void resetVoiceEventQueues() override { record("midi resetQueues"); }
    void clearVoiceBuffers() override { record("midi clearBuffers"); }
    void renderVoices(int n, const float* bend) override;
    float glide() const override { return glideValue; }
    float lastGlide() const override { return lastGlideValue; }
    // Stores m where lastGlide() reads it, so the next query returns the value just set.
    // glideValue is not touched and remains under the test's control.
    void setGlide(float m, float coefficient) override {
        lastGlideValue = m;
        glideCoefficient = coefficient;
    }
    // Keeps only the stage table, which a test can compare with the table of the amplitude
    // envelope; the second table is dropped.
    void setAmpEnvelopeTables(int32_t* const* previousStage, float* const*) override { prevStage = previousStage; }
    NoteOutputs noteOutputs() override;
    void setTuningTable(const float*, int) override {}
    void clearTuning() override {}
    void setTuningRefNote(int) override {}
    void setTuningA4(int) override {}

    float glideValue = 0.0f;
    float lastGlideValue = 0.0f;
    float glideCoefficient = 0.0f;
    // Last bend sample of the latest renderVoices() call, or -99 if that call had no bend buffer.
    float lastBend = 0.0f;
    int32_t* const* prevStage = nullptr;
    // Full velocity and its inverse of 0 by default, so velocity scaling leaves levels as they are
    // unless a test calls fill().
    VoiceBuffers velocity{1.0f};
    VoiceBuffers inverseVelocity{0.0f};
    VoiceBuffers zeros{0.0f};
    std::array<std::vector<int32_t>, kVoiceCount> flags;
    std::array<int32_t*, kVoiceCount> flagTable{};
};

class FakeEnvelope final : public EnvelopeModule {
public:
    FakeEnvelope();
    void initVoices() override {}
    void setParameter(int local, float value) override;
    Voice* voice(int) override { return nullptr; }
    void processVoices(int n, int usage) override;
    float** outputs(int) override { return out.table.data(); }
    void updateActive() override;
    // Logs the request but keeps stages, flags and outputs, so voices that were active stay
    // active.
    void resetAll() override { record(name() + " resetAll"); }
    void setAmp(bool amp) override { isAmp = amp; }
    AmpEnvelopeTables ampTables() override;

    bool isAmp = false;
    float level = 1.0f; // written to every voice's output per block
    VoiceBuffers out{0.0f};
    // prevStage drives active through updateActive(); fromSilence is only exposed through its
    // table and starts at 0.
    std::array<int32_t, kVoiceCount> prevStage{}, active{}, fromSilence{};
    std::array<float, kVoiceCount> phase{}, levelAtRetrigger{};
    // These tables point into the arrays above, so the object must stay in place: a copy would
    // still refer to the original's arrays.
    std::array<int32_t*, kVoiceCount> prevStageTable{}, activeTable{}, fromSilenceTable{};
    std::array<float*, kVoiceCount> phaseTable{}, levelTable{};
};

// LFOs and oscillators.
class FakePoly final : public ModulePoly {
public:
    void initVoices() override {}
    void setParameter(int local, float value) override;
    Voice* voice(int) override { return nullptr; }
    void processVoices(int n, int usage) override;
    float** outputs(int) override { return out.table.data(); }
    float** outputs2(int) override;
    // Not written by processVoices(), so the output is silence unless a test fills it.
    VoiceBuffers out{0.0f};
    // Filled by outputs2() on each call, two entries per voice.
    std::array<float*, 2 * kVoiceCount> pairs{};
};

class FakeMixer final : public MixerModule {
public:
    void initVoices() override {}
    void setParameter(int local, float value) override;
    Voice* voice(int) override { return nullptr; }
    void processParams(int) override { record("mix params"); }
    // osc indexes gates directly and must be 0 to 3.
    int oscillatorGate(int osc) const override { return gates[static_cast<size_t>(osc)]; }
    void mixVoice(int voice, int n, float* const* inputs) override;
    // By default only oscillator 0 reports a nonzero gate; a test changes the entries to switch
    // others on.
    std::array<int, 4> gates{1, 0, 0, 0};
};

class FakeFilter final : public FilterModule {
public:
    FakeFilter();
    void initVoices() override {}
    void setParameter(int local, float value) override;
    Voice* voice(int) override { return nullptr; }
    void processVoices(int n, float* const* in1, float* const* in2) override;
    void clearState() override { record("filter clear"); }
    float** outputs2(int) override { return pairs.data(); }
    float signal = 0.0f; // every voice's output value
    VoiceBuffers left{0.0f}, right{0.0f};
    // Set once in the constructor to alternate between left and right, and valid as long as those
    // buffers keep their storage.
    std::array<float*, 2 * kVoiceCount> pairs{};
};

class FakeEffect final : public EffectModule {
public:
    void initVoices() override {}
    void setParameter(int local, float value) override;
    void process(int n, float** buffers) override;
    void clearDelayLines() override { record(name() + " clearLines"); }
    // Logs the stage number, so a test can check in which order the engine runs the stages of an
    // effect.
    void processStage(int stage, int n, float** buffers) override;
};

class FakeStepper final : public StepperModule {
public:
    void initVoices() override {}
    void setParameter(int local, float value) override;
    Voice* voice(int) override { return nullptr; }
    void processVoices(int n, int usage) override;
    float** outputs(int) override { return out.table.data(); }
    void setClockInputs(const int32_t*, int, int) override {}
    int stepPosition() const override { return position; }
    // Not logged; a reset shows only as position going to 0.
    void resetStepPosition() override { position = 0; }
    // Starts away from 0, so a reset can be told from no reset at all.
    int position = 3;
    VoiceBuffers out{0.0f};
};

class FakeArp final : public ArpModule {
public:
    FakeArp();
    void initVoices() override {}
    void setParameter(int local, float value) override;
    Voice* voice(int) override { return nullptr; }
    void processVoices(int n, int usage) override;
    float** outputs(int) override { return out.table.data(); }
    bool isOn() const override { return on; }
    void queueNoteOn(int offset, int note, int velocity) override;
    void noteOff(int offset, int note) override;
    // Count and pointer both come from events and belong together: read them after processVoices()
    // and before the next call that replaces or clears the list.
    int outputEventCount() const override { return static_cast<int>(events.size()); }
    const ArpEvent* outputEvents() const override { return events.data(); }
    // Drops only the events already handed out; those waiting in nextEvents still come with the
    // next block.
    void clearEventQueues() override { events.clear(); }
    const int32_t* restartBuffer() const override { return restarts.data(); }
    // Only logged: restarts keeps its contents, so flags a test sets there stay until the test
    // clears them.
    void clearRestartBuffer() override { record("arp clearRestart"); }
    bool clockRunning() const override { return false; }
    int stepPosition() const override { return position; }
    void resetStepPosition() override { position = 0; }
    // Returned by isOn(); a test sets it directly, since setParameter() only logs.
    bool on = false;
    int position = 5;
    std::vector<ArpEvent> events; // produced by the next block
    // Filled by a test before a block; processVoices() copies it into events and empties it.
    std::vector<ArpEvent> nextEvents;
    // One entry per sample of the largest block, all 0 at the start.
    std::vector<int32_t> restarts;
    VoiceBuffers out{0.0f};
};

// Creators that build the fakes in every slot.
ModuleCreators fakeCreators();

} // namespace orvik::test
