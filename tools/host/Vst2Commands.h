#pragma once

// orvik-host's commands on a VST 2 plug-in: what it reports, its parameters, and
// a render of notes and parameter changes with its chunk in and out.

#include "platform/vst2/HostPlugin.h"
#include "tools/host/Arguments.h"

#include <memory>
#include <string>

namespace orvik::host {

// Loads a VST 2 plug-in through its entry point; a failure is a HostError (load, or
// plug-in for an entry that gave no effect).
std::unique_ptr<vst2::HostPlugin> loadVst2Plugin(const std::string& path);

int vst2Info(const Arguments& args);
int vst2Params(const Arguments& args);
int vst2Render(const Arguments& args);

} // namespace orvik::host
