#pragma once

namespace orvik {

// Module ids: the index in the engine's module table and the module id of the
// parameter bindings.
enum ModuleId : int {
    kModMidi = 0,
    kModLfo1 = 1, kModLfo2, kModLfo3, kModLfo4,
    kModEnv1 = 5, kModEnv2, kModEnv3, kModEnv4,
    kModOsc1 = 9, kModOsc2, kModOsc3, kModOsc4,
    kModMixer = 13,
    kModFilter = 14,
    kModFxShaper = 15,
    kModFxPhaser = 16,
    kModFxChorus = 17,
    kModFxDelay = 18,
    kModFxRever = 19,
    kModFxCompressor = 20,
    kModFxEqualizer = 21,
    kModPerfomance = 22,
    kModExtControl = 23,
    kModStepper1 = 24, kModStepper2 = 25,
    kModArp = 26,
    kModuleCount = 27
};

// Short instance name of a module id ("midi", "osc1", "fx_rever"); "" outside 0-26.
const char* moduleInstanceName(int id);
// Class name of a module id ("ModuleMidi", "ModuleFxRever"); "" outside 0-26.
const char* moduleClassName(int id);

} // namespace orvik
