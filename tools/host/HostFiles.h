#pragma once

// The files a render reads and writes, the same for every plug-in format: the
// state file in, the WAV file and the state file out, and the closing report.

#include "platform/vst3/OfflineRender.h"
#include "tools/host/Arguments.h"

#include <string>
#include <vector>

namespace orvik::host {

// The whole of a state file; throws vst3::HostError (usage) for a folder or an
// unreadable file.
std::vector<char> readStateFile(const std::string& path);

// Makes sure a file can be written before the render spends its time: an existing
// file is opened for appending (left as it is), a new one is created and removed.
// Throws vst3::HostError (output).
void checkWritable(const std::string& path, const std::string& what);

// Checks the output paths of a render and reads its state file, if it has one.
std::vector<char> prepareRenderFiles(const Arguments& args);

// The render request of the command line's notes, changes, length and tempo.
vst3::RenderRequest renderRequest(const Arguments& args);

// Writes the WAV file and the state file (when asked for) and reports the render.
void finishRender(const Arguments& args, const vst3::RenderResult& result, const std::vector<char>& state);

} // namespace orvik::host
