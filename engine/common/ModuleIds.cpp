/*
 * Turns a module id into its instance or class name by indexing one constant table; both lookups
 * hand out string literals, so the pointers stay valid for the whole run.
 */
#include "engine/common/ModuleIds.h"

namespace orvik {

namespace {
struct ModuleNames {
    const char* instance;
    const char* className;
};
// Rows must follow the ModuleId order, since the id is the index: row 13 is kModMixer, hence
// "mix". A row left out would shift the later names and end the table in null pointers.
constexpr ModuleNames kNames[kModuleCount] = {
    {"midi", "ModuleMidi"},
    {"lfo1", "ModuleLfo"}, {"lfo2", "ModuleLfo"}, {"lfo3", "ModuleLfo"}, {"lfo4", "ModuleLfo"},
    {"env1", "ModuleEnvelope"}, {"env2", "ModuleEnvelope"}, {"env3", "ModuleEnvelope"}, {"env4", "ModuleEnvelope"},
    {"osc1", "ModuleOscillator"}, {"osc2", "ModuleOscillator"}, {"osc3", "ModuleOscillator"}, {"osc4", "ModuleOscillator"},
    {"mix", "ModuleMixer"},
    {"filter", "ModuleFilter"},
    {"fx_shaper", "ModuleFxShaper"},
    {"fx_phaser", "ModuleFxPhaser"},
    {"fx_chorus", "ModuleFxChorus"},
    {"fx_delay", "ModuleFxDelay"},
    {"fx_rever", "ModuleFxRever"},
    {"fx_compressor", "ModuleFxCompressor"},
    {"fx_equalizer", "ModuleFxEqualizer"},
    {"perfomance", "ModulePerfomance"},
    {"extcontrol", "ModuleExtControl"},
    {"stepper1", "ModuleStepper"}, {"stepper2", "ModuleStepper"},
    {"arp1", "ModuleArp"},
};
} // namespace

const char* moduleInstanceName(int id) {
    return id >= 0 && id < kModuleCount ? kNames[id].instance : "";
}

const char* moduleClassName(int id) {
    return id >= 0 && id < kModuleCount ? kNames[id].className : "";
}

} // namespace orvik
