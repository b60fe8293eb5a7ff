#pragma once

#include "engine/common/ModuleInterfaces.h"

namespace orvik {

class BufferPool;

// Creation of the engine's modules, one function per module kind. A function
// returns null while its module is not built yet; the engine then leaves the slot
// empty and renders without it. The pool is passed for modules whose creation
// wants it; most ignore it.
NoteModule* createModuleMidi(BufferPool* pool);
EnvelopeModule* createModuleEnvelope(BufferPool* pool);
ModulePoly* createModuleLfo(BufferPool* pool);
ModulePoly* createModuleOscillator(BufferPool* pool);
MixerModule* createModuleMixer(BufferPool* pool);
FilterModule* createModuleFilter(BufferPool* pool);
// id: kModFxShaper .. kModFxEqualizer.
EffectModule* createEffectModule(int id, BufferPool* pool);
StepperModule* createModuleStepper(BufferPool* pool);
ArpModule* createModuleArp(BufferPool* pool);

// The create functions an engine uses; tests substitute their own.
struct ModuleCreators {
    NoteModule* (*midi)(BufferPool*) = createModuleMidi;
    EnvelopeModule* (*envelope)(BufferPool*) = createModuleEnvelope;
    ModulePoly* (*lfo)(BufferPool*) = createModuleLfo;
    ModulePoly* (*oscillator)(BufferPool*) = createModuleOscillator;
    MixerModule* (*mixer)(BufferPool*) = createModuleMixer;
    FilterModule* (*filter)(BufferPool*) = createModuleFilter;
    EffectModule* (*effect)(int, BufferPool*) = createEffectModule;
    StepperModule* (*stepper)(BufferPool*) = createModuleStepper;
    ArpModule* (*arp)(BufferPool*) = createModuleArp;
};

} // namespace orvik
