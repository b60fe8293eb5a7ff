/*
 * Maps each kind of module to its concrete class, so that the engine can work with the interfaces
 * alone. Each successful call allocates a new instance, which the caller then owns; nothing is
 * shared or cached between calls. The pool argument stays unnamed because no function here uses
 * it.
 */
#include "engine/ModuleFactory.h"

#include "effects/ModuleFxChorus.h"
#include "effects/ModuleFxCompressor.h"
#include "effects/ModuleFxDelay.h"
#include "effects/ModuleFxEqualizer.h"
#include "effects/ModuleFxPhaser.h"
#include "effects/ModuleFxRever.h"
#include "effects/ModuleFxShaper.h"
#include "engine/common/ModuleIds.h"
#include "engine/envelopes/ModuleEnvelope.h"
#include "engine/filters/ModuleFilter.h"
#include "engine/lfos/ModuleLfo.h"
#include "engine/mixer/ModuleMixer.h"
#include "engine/notes/ModuleMidi.h"
#include "engine/oscillators/ModuleOscillator.h"

// The one place where module classes meet the engine: include the module's header
// here and return a new instance from its create function.

namespace orvik {

NoteModule* createModuleMidi(BufferPool*) { return new ModuleMidi(); }

EnvelopeModule* createModuleEnvelope(BufferPool*) { return new ModuleEnvelope(); }

ModulePoly* createModuleLfo(BufferPool*) { return new ModuleLfo(); }

ModulePoly* createModuleOscillator(BufferPool*) { return new ModuleOscillator(); }

MixerModule* createModuleMixer(BufferPool*) { return new ModuleMixer(); }

FilterModule* createModuleFilter(BufferPool*) { return new ModuleFilter(); }

// The engine finds effects by id minus kModFxShaper, so each case must return the class that
// belongs to its id; a swapped pair would run in each other's place in the chain.
EffectModule* createEffectModule(int id, BufferPool*) {
    switch (id) {
    case kModFxShaper: return new ModuleFxShaper();
    case kModFxPhaser: return new ModuleFxPhaser();
    case kModFxChorus: return new ModuleFxChorus();
    case kModFxDelay: return new ModuleFxDelay();
    case kModFxRever: return new ModuleFxRever();
    case kModFxCompressor: return new ModuleFxCompressor();
    case kModFxEqualizer: return new ModuleFxEqualizer();
    // An id outside the effect range gives null instead of an arbitrary module.
    default: return nullptr;
    }
}

StepperModule* createModuleStepper(BufferPool*) { return nullptr; }

ArpModule* createModuleArp(BufferPool*) { return nullptr; }

} // namespace orvik
