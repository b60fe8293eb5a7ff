#pragma once

// Text conversions for the fixed-width text fields of the binary interface.

#include "platform/vst3/Types.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vst3 {

// UTF-8 to UTF-16 and back; invalid UTF-8 bytes become U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

// Copies `text` into a field of `width` bytes: cut to width - 1 bytes so the
// field stays terminated, the rest zero-filled.
void copyField(char8* field, std::size_t width, std::string_view text);

// The same for UTF-16 fields of `width` characters; the UTF-8 text is converted first.
void copyField16(char16* field, std::size_t width, std::string_view utf8Text);
void copyField16(char16* field, std::size_t width, std::u16string_view text);

// Reads a terminated text from a field of at most `width` characters.
std::string fieldText(const char8* field, std::size_t width);
std::string fieldText16(const char16* field, std::size_t width);

inline void toString128(String128 out, std::string_view utf8Text) { copyField16(out, 128, utf8Text); }
inline std::string fromString128(const String128 text) { return fieldText16(text, 128); }

} // namespace vst3
