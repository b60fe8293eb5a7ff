#pragma once

// Reads the stereo 32-bit float WAV files orvik-host writes.

#include <string>
#include <vector>

namespace orvik::test {

struct StereoWav {
    int sampleRate = 0;
    std::vector<float> left;
    std::vector<float> right;
};

// False when the file is missing or not a stereo 32-bit float WAV file.
bool readStereoFloatWav(const std::string& path, StereoWav& out);

} // namespace orvik::test
