#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vstgui::utf8 {

// Text reaches the views from files, presets and the clipboard; cairo refuses (and stops
// drawing altogether) on malformed UTF-8, so every text is made well-formed first.

// The text with every malformed sequence (and every NUL) replaced by U+FFFD.
std::string sanitize(std::string_view text);
bool isValid(std::string_view text);
// Number of code points of well-formed text.
std::size_t length(std::string_view text);
// Byte offset of the code point boundary after / before pos (clamped to the text).
std::size_t next(std::string_view text, std::size_t pos);
std::size_t prev(std::string_view text, std::size_t pos);
// Byte offset of the count-th code point (the text's size when it has fewer).
std::size_t offsetOf(std::string_view text, std::size_t count);
// The code point as UTF-8; empty for surrogates and values beyond U+10FFFF.
std::string encode(char32_t codePoint);
// The code point starting at pos (U+FFFD when malformed), and its byte count.
char32_t decode(std::string_view text, std::size_t pos, std::size_t* bytes = nullptr);

} // namespace vstgui::utf8
