#pragma once

namespace orvik {

class Bank;
class Chunk;
class Config;
class IEventBus;
class MetadataStorage;

namespace kit {
class CkJsonObject;
}

// The preset browser's model of one instance, owned by the core from its
// initialisation to its destruction.
//
// This build has no browser model yet: the core creates none and the host state
// neither writes nor reads a browser state. The interface the core and the host
// state use is the one the model will have.
class PresetManagerModel {
public:
    PresetManagerModel(IEventBus* bus, Bank* bank, Config* config, MetadataStorage* storage, Chunk* chunk);
    PresetManagerModel(const PresetManagerModel&) = delete;
    PresetManagerModel& operator=(const PresetManagerModel&) = delete;
    virtual ~PresetManagerModel();

    // Writes the browser state into the host state's "preset_manager" object.
    virtual void saveBrowserState(kit::CkJsonObject& state);
    // Restores it from that object (only for the workspace it was written from).
    virtual void loadBrowserState(kit::CkJsonObject& state);

    // Whether this build makes a model at all; until it does, the core runs without one.
    static constexpr bool kAvailable = false;
};

} // namespace orvik
