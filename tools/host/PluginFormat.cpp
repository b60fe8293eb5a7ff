#include "tools/host/PluginFormat.h"

#include "platform/vst3/HostModule.h"

#include <dlfcn.h>

#include <filesystem>

namespace orvik::host {

PluginProbe::PluginProbe(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return; // a bundle, or a path the VST 3 loader reports as missing
    // dlopen searches the library path for a name without a slash.
    handle_ = dlopen(std::filesystem::absolute(path, ec).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        return; // the VST 3 loader reports why it cannot be loaded
    if (dlsym(handle_, "GetPluginFactory"))
        return;
    if (dlsym(handle_, "VSTPluginMain") || dlsym(handle_, "main")) {
        format_ = PluginFormat::Vst2;
        return;
    }
    dlclose(handle_);
    handle_ = nullptr;
    throw vst3::HostError(vst3::kErrorLoad, "'" + path +
                                                "' has no entry point GetPluginFactory (VST 3) or VSTPluginMain "
                                                "(VST 2): it is not a plug-in");
}

PluginProbe::~PluginProbe()
{
    if (handle_)
        dlclose(handle_);
}

} // namespace orvik::host
