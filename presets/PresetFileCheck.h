#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orvik {

// What the library takes as a preset file, judged by name and bytes before a file that
// came from outside (an archive entry, a generation result) is written into it: a JSON
// preset (".opf2"), an older preset (".opf") or an older bank (".obf"), no larger than
// the reader of its kind reads, and accepted by that reader.

// Whether the name is that of a preset kind (the extension is compared exactly, case
// included, as the scan does).
bool isPresetFileName(std::string_view fileName);
// The largest file of the name's kind the library reads; 0 when the name is of no
// preset kind.
std::size_t maxPresetFileSize(std::string_view fileName);

// Why the bytes are not a preset file the library would index under that name; ""
// when they are. The reasons are short phrases fit to show the user after the name.
std::string presetFileProblem(std::string_view fileName, std::span<const std::uint8_t> bytes);
std::string presetFileProblem(std::string_view fileName, std::string_view bytes);

// The reason given for a file of a preset kind that is larger than its reader reads.
std::string presetFileTooLarge(std::string_view fileName);

} // namespace orvik
