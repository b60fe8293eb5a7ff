/*
 * Builds a complete WAV header in memory, byte by byte in little-endian order, then interleaves
 * the two channels and writes header and samples in two calls. All sizes are worked out from the
 * frame count beforehand, so nothing is patched afterwards.
 */
#include "tools/host/WavFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace orvik::host {

namespace {

void put32(std::vector<char>& out, std::uint32_t v)
{
    // Lowest byte first: 18 becomes the bytes 12 00 00 00 in hex.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void put16(std::vector<char>& out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void putTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

} // namespace

bool writeFloatWav(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
                   int sampleRate)
{
    // The longer channel is cut to the shorter one, so the interleaving loop never reads past
    // either.
    const std::size_t frames = std::min(left.size(), right.size());
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * 2 * sizeof(float));
    std::vector<char> header;
    putTag(header, "RIFF");
    // The RIFF size counts what follows it: WAVE, then the fmt, fact and data chunks with their
    // 8-byte heads. That is 50 + dataBytes, so one frame (8 bytes) gives 58 in a 66-byte file.
    put32(header, 4 + (8 + 18) + (8 + 4) + (8 + dataBytes));
    putTag(header, "WAVE");
    putTag(header, "fmt ");
    put32(header, 18);
    put16(header, 3); // IEEE float
    put16(header, 2);
    put32(header, static_cast<std::uint32_t>(sampleRate));
    put32(header, static_cast<std::uint32_t>(sampleRate) * 2 * sizeof(float));
    put16(header, 2 * sizeof(float));
    put16(header, 32);
    put16(header, 0);
    putTag(header, "fact");
    put32(header, 4);
    put32(header, static_cast<std::uint32_t>(frames));
    putTag(header, "data");
    put32(header, dataBytes);

    std::vector<float> interleaved(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(header.data(), static_cast<std::streamsize>(header.size()));
    file.write(reinterpret_cast<const char*>(interleaved.data()), static_cast<std::streamsize>(dataBytes));
    return static_cast<bool>(file);
}

} // namespace orvik::host
