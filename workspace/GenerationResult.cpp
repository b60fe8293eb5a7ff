#include "workspace/GenerationResult.h"

#include "platform/kit/Codec.h"
#include "presets/PresetFileCheck.h"

namespace orvik {

namespace {

// The tar around the files: a header, and at most two records of a long name, per entry.
constexpr std::size_t kMaxArchiveBytes =
    kGenerationResultLimits.maxTotalBytes + kGenerationResultLimits.maxEntries * 3 * 1536 + 1024;
// gzip never grows data by more than a few bytes per 16 KB block: a longer payload
// cannot hold a result within the limits, and is refused before it is decoded.
constexpr std::size_t kMaxPayloadChars = (kMaxArchiveBytes + kMaxArchiveBytes / 1000 + 1024) / 3 * 4 + 4;

} // namespace

std::optional<std::vector<kit::TarFile>> readGenerationResult(std::string_view payload, std::string& error) {
    if (payload.size() > kMaxPayloadChars) {
        error = "The result of the service is larger than a result can be.";
        return std::nullopt;
    }
    const auto packed = kit::base64Decode(payload);
    if (!packed) {
        error = "The result of the service could not be decoded.";
        return std::nullopt;
    }
    const auto archive = kit::gunzip(*packed, kMaxArchiveBytes);
    if (!archive) {
        error = "The result of the service could not be decompressed.";
        return std::nullopt;
    }
    auto files = kit::readTar(*archive, kGenerationResultLimits, error);
    if (!files)
        return std::nullopt;
    for (const kit::TarFile& file : *files) {
        if (const std::string problem = presetFileProblem(file.path, std::span<const std::uint8_t>(file.data));
            !problem.empty()) {
            error = "The result holds \"" + file.path + "\", which is " + problem + ".";
            return std::nullopt;
        }
    }
    return files;
}

} // namespace orvik
