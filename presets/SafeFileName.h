#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvik {

// A preset or host name made fit to be one file or folder name: "?", "*", "\" and
// "/" become "_", blanks, tabs and line ends are trimmed at both ends, control
// characters are then dropped from both ends and replaced by "_" inside, and a name
// left empty, or left as "." or "..", becomes "init". The result never names another folder; it still goes
// through joinLibraryPath before it touches the disk.
std::string makeSafeFileName(std::string_view name);

// The longest prefix of text of at most maxBytes bytes that does not end inside a
// UTF-8 sequence: names kept in fixed fields are cut at a whole character.
std::string utf8Prefix(std::string_view text, std::size_t maxBytes);

} // namespace orvik
