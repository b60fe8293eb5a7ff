#pragma once

#include <cstdint>

#include "engine/common/Module.h"
#include "engine/common/VoiceTables.h"

namespace orvik {

// The operations the engine calls on particular module kinds, beyond the Module
// slots. Each module class derives from its interface here and the engine drives
// it through it; see engine/ModuleFactory.cpp for where a module is created.

// Note handling ("midi"): the note entry points, the voice render and the
// per-voice outputs every other voice module reads.
class NoteModule : public ModulePoly {
public:
    // Poly modes: the poly allocator's note-on, then always the mono stack's.
    virtual void noteOn(int offset, int note, int velocity) = 0;
    virtual void polyNoteOn(int offset, int note, int velocity) = 0;   // PolyAllocator::noteOn
    virtual void polyNoteOff(int offset, int note) = 0;                // PolyAllocator::noteOff
    virtual void monoNoteOn(int offset, int note, int velocity) = 0;   // MonoNoteStack::noteOn
    virtual void monoNoteOff(int offset, int note) = 0;                // MonoNoteStack::noteOff
    // MidiVoice::resetQueue on the 17 voices and the mono stack's chordOffset = -1.
    virtual void resetVoiceEventQueues() = 0;
    // MidiVoice::clearBuffers on the 17 voices.
    virtual void clearVoiceBuffers() = 0;
    // MidiVoice::render (n, bend, bendUp, bendDown) for the 17 voices; bend is the
    // pitch-wheel row, -1..1 per sample.
    virtual void renderVoices(int n, const float* bend) = 0;
    // The raw glide parameter (the matrix's base value of parameter 5) and the last
    // modulated glide value the engine converted.
    virtual float glide() const = 0;
    virtual float lastGlide() const = 0;
    // Sets the glide coefficient of the mono stack and the poly allocator and keeps
    // `modulatedGlide` as lastGlide.
    virtual void setGlide(float modulatedGlide, float coefficient) = 0;
    // Envelope 1's previous-stage and phase tables, for voice allocation.
    virtual void setAmpEnvelopeTables(int32_t* const* previousStage, float* const* phase) = 0;
    // Refills and returns the per-voice output tables.
    virtual NoteOutputs noteOutputs() = 0;
    // Microtuning (called by the core): a table of floats in semitones with `steps`
    // entries plus the period at table[steps].
    virtual void setTuningTable(const float* table, int steps) = 0;
    virtual void clearTuning() = 0;
    virtual void setTuningRefNote(int note) = 0;
    virtual void setTuningA4(int index) = 0;
};

// Envelopes ("env1".."env4"); envelope 1 is the amplitude envelope.
class EnvelopeModule : public ModulePoly {
public:
    // Envelope 1 only: active = (previous stage != 0) for each voice.
    virtual void updateActive() = 0;
    // Resets all 17 voices (sound reset).
    virtual void resetAll() = 0;
    // Marks the module as the amplitude envelope.
    virtual void setAmp(bool amp) = 0;
    // The per-voice tables of the voices' fields (outputs = outputs(0)).
    virtual AmpEnvelopeTables ampTables() = 0;
};

// The oscillator mixer ("mix").
class MixerModule : public ModulePoly {
public:
    // ModuleMixer::processParams: the mixer's smoothers for the block.
    virtual void processParams(int n) = 0;
    // Oscillator k (0-3): its on flag times its use flag; 0 means the oscillator is
    // inaudible and is not rendered.
    virtual int oscillatorGate(int osc) const = 0;
    // Points voice v's eight inputs at the oscillators' outputs of that voice
    // (inputs[2k] left, inputs[2k + 1] right of oscillator k) and runs VoiceMixer::process (n).
    virtual void mixVoice(int voice, int n, float* const* inputs) = 0;
};

// The filter section ("filter").
class FilterModule : public ModulePoly {
public:
    using ModulePoly::processVoices;
    // ModuleFilter::processVoices: in1 and in2 are the mixer's two 34-pointer arrays.
    virtual void processVoices(int n, float* const* in1, float* const* in2) = 0;
    // Zeroes the four state buffers of each of the 17 filter voices (sound reset).
    virtual void clearState() = 0;
};

// Effect modules ("fx_*"): process (the Module slot) runs the effect in place.
class EffectModule : public Module {
public:
    // Chorus, phaser, delay, reverb: zero every delay line (sound reset).
    virtual void clearDelayLines() {}
    // The equalizer's chain stages 1-3, in place on buffers[0] and buffers[1].
    virtual void processStage(int stage, int n, float** buffers) { (void)stage; (void)n; (void)buffers; }
};

// Step sequencers ("stepper1", "stepper2").
class StepperModule : public ModulePoly {
public:
    // Before each block: the arpeggiator's restart buffer (kMaxBlockSize ints), its
    // on state and whether its clock runs.
    virtual void setClockInputs(const int32_t* restartBuffer, int arpOn, int running) = 0;
    virtual int stepPosition() const = 0;
    virtual void resetStepPosition() = 0;
};

// One note event of the arpeggiator's queues.
struct ArpEvent {
    int32_t offset = 0;
    int32_t kind = 0; // 1 on, 2 off
    int32_t note = 0;
    int32_t velocity = 0;
};

// The arpeggiator ("arp1").
class ArpModule : public ModulePoly {
public:
    virtual bool isOn() const = 0;
    // Under the queue lock: the event {offset, 1, note, velocity} into the input
    // queue (dropped when full) and the key into the directly held keys.
    virtual void queueNoteOn(int offset, int note, int velocity) = 0;
    // ModuleArp::noteOff: under the queue lock, queues the release and drops the key.
    virtual void noteOff(int offset, int note) = 0;
    // The note events the last block produced, in order.
    virtual int outputEventCount() const = 0;
    virtual const ArpEvent* outputEvents() const = 0;
    // Under the queue lock: empties the input queue and the output events.
    virtual void clearEventQueues() = 0;
    // kMaxBlockSize restart flags per sample, read by the step sequencers.
    virtual const int32_t* restartBuffer() const = 0;
    virtual void clearRestartBuffer() = 0;
    // The clock runs: the start countdown is 0 and keys are held.
    virtual bool clockRunning() const = 0;
    virtual int stepPosition() const = 0;
    virtual void resetStepPosition() = 0;
};

} // namespace orvik
