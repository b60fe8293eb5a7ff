#pragma once

// orvik-host's commands on a VST 2 plug-in: what it reports, its parameters, and
// a render of notes and parameter changes with its chunk in and out.

#include "tools/host/Arguments.h"

namespace orvik::host {

int vst2Info(const Arguments& args);
int vst2Params(const Arguments& args);
int vst2Render(const Arguments& args);

} // namespace orvik::host
