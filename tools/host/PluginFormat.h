#pragma once

// Which interface a plug-in file offers: a VST 3 bundle or module, or a VST 2
// plug-in, told by its exported entry points.

#include <string>

namespace orvik::host {

enum class PluginFormat { Vst3, Vst2 };

// Looks at a plug-in path: a folder is a VST 3 bundle; a library exporting
// GetPluginFactory is a VST 3 module, one exporting VSTPluginMain or main a VST 2
// plug-in. The library stays open while the probe lives, so the loader that
// follows finds it started once. Throws vst3::HostError (load) for a library that
// is neither.
class PluginProbe {
public:
    explicit PluginProbe(const std::string& path);
    ~PluginProbe();
    PluginProbe(const PluginProbe&) = delete;
    PluginProbe& operator=(const PluginProbe&) = delete;

    PluginFormat format() const { return format_; }

private:
    PluginFormat format_ = PluginFormat::Vst3;
    void* handle_ = nullptr;
};

} // namespace orvik::host
