/*
 * Implements the recording fakes: most calls append one line of text to a single shared log, and
 * the render calls that produce sound write a constant instead of computing anything. Constructors
 * wire pointer tables to storage inside each fake, so the engine reads and writes the same arrays
 * a test can inspect. A test sets a fake's public fields, lets the engine run, then compares the
 * log and the output values. The log is shared by all fakes and keeps growing until a caller
 * empties it.
 */
#include "FakeModules.h"

#include <cstdio>

#include "engine/common/BufferPool.h"
#include "engine/common/ParamDecode.h"

namespace orvik::test {

// The log is created on first use and returned by reference, so a test can clear it before the
// part it wants to check.
std::vector<std::string>& calls() {
    static std::vector<std::string> log;
    return log;
}

void record(const std::string& text) { calls().push_back(text); }

// %g keeps six significant digits and drops trailing zeros: 0.5f gives "0.5", and 0.1f gives "0.1"
// although the float is not exactly 0.1. Expected log texts must use this form.
std::string fmt(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// rfind with position 0 can match only at the start of the text, so "env1" finds "env1 set 0 0.5"
// but not a line that has env1 further on. The result is a copy and stays valid after the log is
// cleared.
std::vector<std::string> callsStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& c : calls())
        if (c.rfind(prefix, 0) == 0)
            out.push_back(c);
    return out;
}

// The table points into the vectors' storage, so it holds only while no buffer is reallocated. A
// copied VoiceBuffers would still point at the buffers of its source.
VoiceBuffers::VoiceBuffers(float value) {
    for (int v = 0; v < kVoiceCount; ++v) {
        buffers[static_cast<size_t>(v)].assign(kMaxBlockSize + 4, value);
        table[static_cast<size_t>(v)] = buffers[static_cast<size_t>(v)].data();
    }
}

// Overwrites in place without resizing, which keeps the pointers in table valid.
void VoiceBuffers::fill(float value) {
    for (Buffer& b : buffers)
        std::fill(b.begin(), b.end(), value);
}

namespace {
void recordSet(const Module& m, int local, float value) {
    record(m.name() + " set " + std::to_string(local) + " " + fmt(value));
}
} // namespace

// ---- note handling ----
FakeNote::FakeNote() {
    for (int v = 0; v < kVoiceCount; ++v) {
        flags[static_cast<size_t>(v)].assign(kMaxBlockSize, 0);
        flagTable[static_cast<size_t>(v)] = flags[static_cast<size_t>(v)].data();
    }
}
void FakeNote::setParameter(int local, float value) {
    recordSet(*this, local, value);
    // The raw value is logged first, so the log shows what the engine sent and not the decoded
    // mode. With no pool set, only the log entry is made.
    if (local == 0 && pool_) // as the note handling does: the pool carries the voice mode
        pool_->voiceMode = decodeItem1000(value, 6);
}
void FakeNote::noteOn(int o, int n, int v) {
    record("midi noteOn " + std::to_string(o) + " " + std::to_string(n) + " " + std::to_string(v));
}
void FakeNote::polyNoteOn(int o, int n, int v) {
    record("midi polyOn " + std::to_string(o) + " " + std::to_string(n) + " " + std::to_string(v));
}
void FakeNote::polyNoteOff(int o, int n) { record("midi polyOff " + std::to_string(o) + " " + std::to_string(n)); }
void FakeNote::monoNoteOn(int o, int n, int v) {
    record("midi monoOn " + std::to_string(o) + " " + std::to_string(n) + " " + std::to_string(v));
}
void FakeNote::monoNoteOff(int o, int n) { record("midi monoOff " + std::to_string(o) + " " + std::to_string(n)); }
void FakeNote::renderVoices(int n, const float* bend) {
    // Keeps the last bend sample of the block, so n must be at least 1 when bend is given; -99
    // marks a block rendered without a bend buffer.
    lastBend = bend ? bend[n - 1] : -99.0f;
    record("midi render");
}
NoteOutputs FakeNote::noteOutputs() {
    NoteOutputs o;
    o.velocity = velocity.table.data();
    o.inverseVelocity = inverseVelocity.table.data();
    // This table and the five other zeros entries below share the same buffers, so a value written
    // to zeros shows up in all six outputs, including constant10 and constant50.
    o.key = zeros.table.data();
    o.keyFollow = zeros.table.data();
    o.eventFlags = flagTable.data();
    o.randomBipolar = zeros.table.data();
    o.randomUnipolar = zeros.table.data();
    o.constant10 = zeros.table.data();
    o.constant50 = zeros.table.data();
    return o;
}

// ---- envelopes ----
FakeEnvelope::FakeEnvelope() {
    // Each table entry points at one element of the matching array, so a stage written through
    // previousStage[v] lands directly in prevStage[v].
    for (size_t v = 0; v < kVoiceCount; ++v) {
        prevStageTable[v] = &prevStage[v];
        activeTable[v] = &active[v];
        fromSilenceTable[v] = &fromSilence[v];
        phaseTable[v] = &phase[v];
        levelTable[v] = &levelAtRetrigger[v];
    }
}
void FakeEnvelope::setParameter(int local, float value) { recordSet(*this, local, value); }
void FakeEnvelope::processVoices(int n, int usage) {
    // Fills all voices whether active or not, but only the first n samples; anything beyond n
    // keeps its earlier value.
    for (auto& b : out.buffers)
        std::fill(b.begin(), b.begin() + n, level);
    record(name() + " process " + std::to_string(usage));
}
void FakeEnvelope::updateActive() {
    // Any nonzero stage counts as active, so stage 2 gives 1. This fake never advances stages
    // itself, so a voice stays active until its stage is set to 0 from outside.
    for (size_t v = 0; v < kVoiceCount; ++v)
        active[v] = prevStage[v] != 0;
}
AmpEnvelopeTables FakeEnvelope::ampTables() {
    // The struct holds pointers into this fake and must not be used after the fake is destroyed.
    AmpEnvelopeTables t;
    t.previousStage = prevStageTable.data();
    t.active = activeTable.data();
    t.phase = phaseTable.data();
    t.levelAtRetrigger = levelTable.data();
    t.startedFromSilence = fromSilenceTable.data();
    t.outputs = out.table.data();
    return t;
}

// ---- LFOs, oscillators ----
void FakePoly::setParameter(int local, float value) { recordSet(*this, local, value); }
void FakePoly::processVoices(int, int usage) { record(name() + " process " + std::to_string(usage)); }
float** FakePoly::outputs2(int) {
    // Both entries of a pair are the same buffer: voice 3 fills slots 6 and 7 with out.table[3],
    // so left and right are identical.
    for (size_t v = 0; v < kVoiceCount; ++v)
        pairs[2 * v] = pairs[2 * v + 1] = out.table[v];
    return pairs.data();
}

// ---- mixer, filter ----
void FakeMixer::setParameter(int local, float value) { recordSet(*this, local, value); }
void FakeMixer::mixVoice(int voice, int, float* const* inputs) {
    // Expects eight entries in inputs. Each null one adds its own line before the voice's line, so
    // a test can look for "mix null input" and find none.
    for (int i = 0; i < 8; ++i)
        if (!inputs[i])
            record("mix null input");
    record("mix voice " + std::to_string(voice));
}

FakeFilter::FakeFilter() {
    // Left and right alternate, so voice 3 has its left buffer in slot 6 and its right one in slot
    // 7.
    for (size_t v = 0; v < kVoiceCount; ++v) {
        pairs[2 * v] = left.table[v];
        pairs[2 * v + 1] = right.table[v];
    }
}
void FakeFilter::setParameter(int local, float value) { recordSet(*this, local, value); }
void FakeFilter::processVoices(int n, float* const* in1, float* const* in2) {
    if (!in1 || !in2)
        record("filter null input");
    // The input samples are ignored and each voice outputs signal, so the engine's voice sum can
    // be predicted from that one number.
    for (size_t v = 0; v < kVoiceCount; ++v) {
        std::fill(left.buffers[v].begin(), left.buffers[v].begin() + n, signal);
        std::fill(right.buffers[v].begin(), right.buffers[v].begin() + n, signal);
    }
    record("filter process");
}

// ---- effects ----
void FakeEffect::setParameter(int local, float value) { recordSet(*this, local, value); }
// The buffers are left untouched, so the sound passes through an effect unchanged.
void FakeEffect::process(int, float**) { record(name() + " process"); }
void FakeEffect::processStage(int stage, int, float**) { record(name() + " stage " + std::to_string(stage)); }

// ---- step sequencers, arpeggiator ----
void FakeStepper::setParameter(int local, float value) { recordSet(*this, local, value); }
void FakeStepper::processVoices(int, int usage) { record(name() + " process " + std::to_string(usage)); }

FakeArp::FakeArp() : restarts(kMaxBlockSize, 0) {}
void FakeArp::setParameter(int local, float value) { recordSet(*this, local, value); }
void FakeArp::processVoices(int, int usage) {
    // Events prepared by a test are handed out for one block only: the next call finds nextEvents
    // empty and replaces events with nothing.
    events = nextEvents;
    nextEvents.clear();
    record("arp process " + std::to_string(usage));
}
void FakeArp::queueNoteOn(int o, int n, int v) {
    record("arp noteOn " + std::to_string(o) + " " + std::to_string(n) + " " + std::to_string(v));
}
void FakeArp::noteOff(int o, int n) { record("arp noteOff " + std::to_string(o) + " " + std::to_string(n)); }

// Each creator allocates a new fake and ignores the pool it is given. LFOs and oscillators share
// one class and effects ignore their slot number, so only name() tells them apart in the log.
ModuleCreators fakeCreators() {
    ModuleCreators c;
    c.midi = [](BufferPool*) -> NoteModule* { return new FakeNote(); };
    c.envelope = [](BufferPool*) -> EnvelopeModule* { return new FakeEnvelope(); };
    c.lfo = [](BufferPool*) -> ModulePoly* { return new FakePoly(); };
    c.oscillator = [](BufferPool*) -> ModulePoly* { return new FakePoly(); };
    c.mixer = [](BufferPool*) -> MixerModule* { return new FakeMixer(); };
    c.filter = [](BufferPool*) -> FilterModule* { return new FakeFilter(); };
    c.effect = [](int, BufferPool*) -> EffectModule* { return new FakeEffect(); };
    c.stepper = [](BufferPool*) -> StepperModule* { return new FakeStepper(); };
    c.arp = [](BufferPool*) -> ArpModule* { return new FakeArp(); };
    return c;
}

} // namespace orvik::test
