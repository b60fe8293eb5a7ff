/*
 * Reads the whole file into memory and walks its RIFF chunks, taking the rate from the format
 * chunk and splitting the first data chunk after it into left and right samples.
 */
#include "WavReader.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace orvik::test {

namespace {

// Copies the bytes because a chunk field need not be aligned for a direct read. The value is right
// on little-endian machines, whose byte order WAV shares.
std::uint32_t le32(const char* p)
{
    std::uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

std::uint16_t le16(const char* p)
{
    std::uint16_t v = 0;
    std::memcpy(&v, p, 2);
    return v;
}

} // namespace

bool readStereoFloatWav(const std::string& path, StereoWav& out)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::vector<char> bytes(std::istreambuf_iterator<char>(file), {});
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    for (std::size_t pos = 12; pos + 8 <= bytes.size();) {
        const char* chunk = bytes.data() + pos;
        const std::uint32_t size = le32(chunk + 4);
        if (pos + 8 + size > bytes.size())
            return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            // Format 3 is IEEE float, followed by the channel count and the bits per sample.
            if (le16(chunk + 8) != 3 || le16(chunk + 10) != 2 || le16(chunk + 22) != 32)
                return false;
            out.sampleRate = static_cast<int>(le32(chunk + 12));
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && haveFormat) {
            // A frame is two 4-byte floats; a remainder is dropped, so 20 bytes give 2 frames.
            const std::size_t frames = size / 8;
            out.left.resize(frames);
            out.right.resize(frames);
            for (std::size_t i = 0; i < frames; ++i) {
                std::memcpy(&out.left[i], chunk + 8 + 8 * i, 4);
                std::memcpy(&out.right[i], chunk + 12 + 8 * i, 4);
            }
            return true;
        }
        // Chunks are padded to even length: size 5 advances 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    return false;
}

} // namespace orvik::test
