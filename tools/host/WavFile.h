#pragma once

// Stereo 32-bit float WAV files.

#include <string>
#include <vector>

namespace orvik::host {

// Writes interleaved stereo frames; false when the file cannot be written.
bool writeFloatWav(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
                   int sampleRate);

} // namespace orvik::host
