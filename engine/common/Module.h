#pragma once

#include <string>

#include "engine/common/EngineLimits.h"

namespace orvik {

struct EngineContext;
class BufferPool;
class ModuleMatrix;

// Base of every engine module.
//
// How a module joins the engine:
//  1. Derive from Module (no voices), ModulePoly (17 voices), or one of the
//     engine-facing interfaces in engine/common/ModuleInterfaces.h when the engine
//     drives the module through operations of its own (note handling, envelopes,
//     mixer, filter, effects, step sequencers, arpeggiator).
//  2. Return a new instance from the matching create function in
//     engine/ModuleFactory.cpp (one line per module kind). Until a create function
//     returns a module the engine leaves its slot empty and renders without it.
//  3. The engine then calls, in order: init (context, pool, matrix, short name),
//     initVoices, bindParam for each bound parameter (the binding table), and later
//     setSampleRate and setBlockSize from prepare (take every buffer from the pool
//     there, after prepare reset it), setParameter from its dispatch, and the
//     block operations from processBlock.
//  4. Never allocate, lock or block in setParameter or in a block operation.
class Module {
public:
    Module();
    virtual ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Builds the voices and per-voice parts; called once right after init.
    virtual void initVoices() = 0;
    // Stores the global parameter index of a local one (the common behaviour);
    // modules without a table (note handling, external controls) override it.
    virtual int bindParam(int local, int global);
    // value: the normalised parameter value 0-1 exactly as received.
    virtual void setParameter(int local, float value) = 0;
    virtual void init(EngineContext* context, BufferPool* pool, ModuleMatrix* matrix, const char* name);
    virtual void setSampleRate(float rate);
    virtual void setBlockSize(int maxSamples);
    // Effects process the voice sum in place: buffers[0] left, buffers[1] right.
    virtual void process(int n, float** buffers);
    // The external controls' per-block work; the engine calls it only on that module.
    virtual void resetVoices(int n);
    // An array of 17 per-voice buffer pointers, or null.
    virtual float** outputs(int index);
    // An array of 34 pointers: element 2v the left, 2v + 1 the right buffer of voice v; or null.
    virtual float** outputs2(int index);

    const std::string& name() const { return name_; }
    float sampleRate() const { return sampleRate_; }
    // The global index bound to a local parameter, -1 when none (the key a module
    // hands the matrix for its modulated value).
    int globalIndex(int local) const {
        return local >= 0 && local < kMaxLocalParams ? globalIndexes_[local] : -1;
    }

protected:
    EngineContext* context_ = nullptr;
    BufferPool* pool_ = nullptr;
    ModuleMatrix* matrix_ = nullptr;
    float sampleRate_ = 44100.0f;

private:
    std::string name_;
    int globalIndexes_[kMaxLocalParams];
};

// Per-voice part of a voiced module.
class Voice {
public:
    Voice() = default;
    virtual ~Voice() = default;
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;
    virtual void reset() {}
};

// A module with 17 voices: 0-15 polyphonic, 16 the mono voice.
class ModulePoly : public Module {
public:
    // Voice i of 17 (null for modules that keep no voice objects).
    virtual Voice* voice(int i) = 0;
    // The module's own block operation (envelopes, LFOs, oscillators, step sequencers,
    // arpeggiator, macros), run by the engine with the matrix's usage level of the
    // module's source (0 not routed, 1 per voice, 2 also the mono voice).
    virtual void processVoices(int n, int usage);
};

} // namespace orvik
