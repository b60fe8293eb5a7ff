#pragma once

// A VST 3 module loaded the way hosts on Linux load it: the shared library inside
// the bundle, ModuleEntry, then GetPluginFactory; ModuleExit and unloading on
// destruction.

#include "platform/vst3/IPluginFactory.h"

#include <stdexcept>
#include <string>

namespace vst3 {

// A failure to load or set up a plug-in, with the kind of failure (usable as a
// process exit code by a command-line host).
class HostError : public std::runtime_error {
public:
    HostError(int kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    int kind() const { return kind_; }

private:
    int kind_;
};

inline constexpr int kErrorUsage = 1;
inline constexpr int kErrorLoad = 2;
inline constexpr int kErrorPlugin = 3;
inline constexpr int kErrorOutput = 4;

class HostModule {
public:
    // Takes a bundle folder ("Orvik.vst3") or the shared library itself.
    explicit HostModule(const std::string& path);
    ~HostModule();
    HostModule(const HostModule&) = delete;
    HostModule& operator=(const HostModule&) = delete;

    IPluginFactory* factory() const { return factory_.get(); }
    const std::string& libraryPath() const { return libraryPath_; }

private:
    void unload();

    std::string libraryPath_;
    void* handle_ = nullptr;
    bool entered_ = false;
    IPtr<IPluginFactory> factory_;
};

} // namespace vst3
