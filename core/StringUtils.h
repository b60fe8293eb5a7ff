#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvik {

// Text and number helpers. All text inside the system is UTF-8; number texts never depend
// on the process locale. Stateless and safe on any thread.

// The default for the empty text; otherwise the decimal integer at the start of the text
// after leading white space (text after it is ignored), 0 when there is none. Values
// beyond the int range saturate.
int stringToInt(std::string_view text, int defaultValue);
// As stringToInt for a float in decimal or exponent notation.
float stringToFloat(std::string_view text, float defaultValue);

std::string intToString(int value);
std::string int64ToString(std::int64_t value);
// Six significant digits, the shorter of fixed and exponent notation, no trailing zeros:
// 100, 0.5, 1e-05, 1.23457e+06.
std::string floatToString(float value);
std::string doubleToString(double value);

// UTF-16 up to the first NUL unit, to UTF-8. A surrogate without its partner becomes U+FFFD.
std::string utf16ToUtf8(const char16_t* text);
std::string utf16ToUtf8(std::u16string_view text);
// UTF-8 to UTF-16. The result ends in one extra NUL unit that counts in its length (the
// double-NUL list form of the shell's file operations). Decoding is strict: overlong
// forms, surrogates, values above U+10FFFF, stray or missing continuation bytes each
// become U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
std::u16string utf8ToUtf16FromCString(const char* text);
// The text with every ill-formed UTF-8 sequence replaced by U+FFFD.
std::string toValidUtf8(std::string_view text);

// True when the last bytes of text equal the suffix (byte comparison; "" always matches).
bool endsWith(std::string_view text, std::string_view suffix);
// Without leading and trailing ASCII white space (space, \t, \n, \v, \f, \r).
std::string trim(std::string_view text);

// Compares dotted release numbers component by component as numbers ("1.5.9" < "1.5.11");
// components only one side has are not compared.
bool isVersionLower(std::string_view a, std::string_view b);

} // namespace orvik
