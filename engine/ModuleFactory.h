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

} // namespace orvik
