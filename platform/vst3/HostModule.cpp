/*
 * Resolves a plug-in path to a shared library, loads it and obtains its class factory. The
 * constructor calls ModuleEntry, if exported, before GetPluginFactory, and throws a HostError when
 * a required step fails. unload() reverses the steps and serves both the destructor and the
 * constructor's failure paths.
 */
#include "platform/vst3/HostModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace vst3 {

namespace fs = std::filesystem;

namespace {

std::string findLibrary(const std::string& path)
{
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec))
        throw HostError(kErrorLoad, "cannot open plug-in '" + path + "': no such file or folder");
    // dlopen searches the library path for a name without a slash: a plug-in named
    // relative to the working folder must reach it as a path.
    const fs::path p = fs::absolute(path, ec);
    if (ec)
        throw HostError(kErrorLoad, "cannot open plug-in '" + path + "': " + ec.message());
    if (!fs::is_directory(p, ec))
        return p.string();
    // A bundle: Name.vst3/Contents/x86_64-linux/Name.so
    fs::path bundle = p;
    // A trailing slash leaves an empty file name: "/p/Orvik.vst3/" becomes "/p/Orvik.vst3", whose
    // stem then gives "Orvik.so".
    if (!bundle.has_filename())
        bundle = bundle.parent_path();
    const fs::path library = bundle / "Contents" / "x86_64-linux" / (bundle.stem().string() + ".so");
    if (!fs::is_regular_file(library, ec))
        throw HostError(kErrorLoad, "'" + path + "' is not a VST 3 bundle: " + library.string() + " is missing");
    return library.string();
}

} // namespace

HostModule::HostModule(const std::string& path) : libraryPath_(findLibrary(path))
{
    // RTLD_NOW makes unresolved functions fail here rather than at their first call; RTLD_LOCAL
    // keeps the plug-in's symbols from resolving those of libraries loaded later.
    handle_ = dlopen(libraryPath_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        throw HostError(kErrorLoad, "cannot load '" + libraryPath_ + "': " + (why ? why : "unknown error"));
    }
    auto entry = reinterpret_cast<ModuleEntryProc>(dlsym(handle_, "ModuleEntry"));
    auto getFactory = reinterpret_cast<GetFactoryProc>(dlsym(handle_, "GetPluginFactory"));
    if (!getFactory) {
        // The destructor does not run when a constructor throws, so the library must be closed by
        // hand.
        unload();
        throw HostError(kErrorLoad, "'" + libraryPath_ + "' has no entry point GetPluginFactory");
    }
    if (entry) {
        if (!entry(handle_)) {
            unload();
            throw HostError(kErrorPlugin, "'" + libraryPath_ + "' refused to load (ModuleEntry failed)");
        }
        // ModuleExit is called only if ModuleEntry was called and succeeded.
        entered_ = true;
    }
    factory_ = IPtr<IPluginFactory>::adopt(getFactory());
    if (!factory_) {
        unload();
        throw HostError(kErrorPlugin, "'" + libraryPath_ + "' gave no class factory");
    }
}

HostModule::~HostModule() { unload(); }

void HostModule::unload()
{
    // The factory's code lives in the library, so its reference must go before ModuleExit and
    // dlclose.
    factory_.reset();
    if (!handle_)
        return;
    if (entered_) {
        if (auto exitProc = reinterpret_cast<ModuleExitProc>(dlsym(handle_, "ModuleExit")))
            exitProc();
        entered_ = false;
    }
    dlclose(handle_);
    handle_ = nullptr;
}

} // namespace vst3
