#pragma once

#include "platform/kit/CkTar.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvik {

// What a generation result may unpack to. A request asks for at most 128 presets of
// some 25 KB each, so these leave ample room; they also keep what a refused result
// costs small (inflating the most a hostile stream may give takes about a tenth of a
// second), since a refused result is fetched and refused again at every resumption of
// its job.
inline constexpr kit::TarLimits kGenerationResultLimits{512, 4u * 1024u * 1024u, 8u * 1024u * 1024u};

// The preset files of a finished generation job, from the payload the service sends
// (Base64 of a gzip of a tar). Everything is checked in memory before anything may be
// written: the archive's structure and limits, and that every file is a preset the
// library reads. nullopt with the reason in error, a sentence for the user.
std::optional<std::vector<kit::TarFile>> readGenerationResult(std::string_view payload, std::string& error);

} // namespace orvik
