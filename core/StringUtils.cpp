/*
 * Converts between numbers and text and between UTF-8 and UTF-16, and offers small helpers to trim
 * and compare text. Number parsing and formatting go through the kit functions, with defaults and
 * clamping added here. The Unicode functions share two private helpers: decodeUtf8() turns bytes
 * into code points and replaces bad input, and appendUtf8() writes code points back as bytes. No
 * state is kept between calls, so they can be used in any order.
 */
#include "core/StringUtils.h"

#include "platform/kit/NumberText.h"

#include <algorithm>
#include <limits>

namespace orvik {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Plain comparisons, unlike isspace, do not depend on the locale and are defined for negative char
// values.
bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view skipWhite(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isWhite(text[i]))
        ++i;
    return text.substr(i);
}

// Calls emit(code point) for each character; each maximal ill-formed subsequence gives one
// U+FFFD, so the text after a bad byte is still read.
template <typename Emit>
void decodeUtf8(std::string_view text, Emit emit) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            emit(char32_t(b));
            ++i;
            continue;
        }
        int need = 0;
        char32_t cp = 0;
        // Allowed range of the next continuation byte. Some lead bytes narrow it for the first one
        // only; the loop header restores 80 to BF for the rest.
        unsigned char lo = 0x80, hi = 0xBF;
        // C0 and C1 are left out because they could only start overlong forms of characters below
        // 0x80.
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            cp = b & 0x0F;
            if (b == 0xE0)
                lo = 0xA0; // no overlong forms
            if (b == 0xED)
                hi = 0x9F; // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            cp = b & 0x07;
            if (b == 0xF0)
                lo = 0x90;
            if (b == 0xF4)
                hi = 0x8F; // nothing above U+10FFFF
        } else {
            emit(kReplacement);
            ++i;
            continue;
        }
        ++i;
        bool ok = true;
        for (int k = 0; k < need; ++k, lo = 0x80, hi = 0xBF) {
            if (i >= n) {
                ok = false;
                break;
            }
            auto c = static_cast<unsigned char>(text[i]);
            // The offending byte is not consumed, so the outer loop reads it as a new start: E2 82
            // 41 gives one U+FFFD and then "A".
            if (c < lo || c > hi) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: for E2 82 AC, cp goes from 0x2 to 0x82 to
            // 0x20AC.
            cp = (cp << 6) | (c & 0x3F);
            ++i;
        }
        emit(ok ? cp : kReplacement);
    }
}

// The caller must pass a valid code point; surrogates and values above 0x10FFFF are not checked
// here. Each branch takes the shortest form, so U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

int stringToInt(std::string_view text, int defaultValue) {
    if (text.empty())
        return defaultValue;
    // Text of white space alone is not empty, so it ends as 0 and not as the default.
    auto value = kit::parseLeadingInteger(skipWhite(text));
    if (!value)
        return 0;
    // Clamped before the cast, since narrowing alone would wrap: 3000000000 becomes 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(*value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

float stringToFloat(std::string_view text, float defaultValue) {
    if (text.empty())
        return defaultValue;
    return kit::parseLeadingFloat(skipWhite(text)).value_or(0.0f);
}

std::string intToString(int value) { return kit::formatInteger(value); }
std::string int64ToString(std::int64_t value) { return kit::formatInteger(value); }
std::string floatToString(float value) { return kit::formatGeneral(value, 6); }
std::string doubleToString(double value) { return kit::formatGeneral(value, 6); }

std::string utf16ToUtf8(const char16_t* text) {
    // A view cannot be built from a null pointer, so null gives the empty string here.
    if (text == nullptr)
        return {};
    return utf16ToUtf8(std::u16string_view(text));
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size() && text[i] != 0; ++i) {
        char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            char32_t next = i + 1 < text.size() ? text[i + 1] : 0;
            if (next >= 0xDC00 && next <= 0xDFFF) {
                // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                // 0x1F600. The extra ++i then steps over the low half.
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
            } else {
                // The following unit is left for the next round, so an ordinary character after a
                // lone high surrogate is kept.
                appendUtf8(out, kReplacement);
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // No UTF-8 sequence yields more units than it has bytes, so this also covers the closing NUL
    // without growing.
    out.reserve(text.size() + 1);
    decodeUtf8(text, [&out](char32_t cp) {
        if (cp > 0xFFFF) {
            // 0xD7C0 is 0xD800 less 0x40, which takes off the 0x10000 offset in one step: 0x1F600
            // >> 10 is 0x7D, giving D83D, and the low half is DE00.
            out += static_cast<char16_t>((cp >> 10) + 0xD7C0);
            out += static_cast<char16_t>((cp & 0x3FF) + 0xDC00);
        } else {
            out += static_cast<char16_t>(cp);
        }
    });
    out += u'\0';
    return out;
}

std::u16string utf8ToUtf16FromCString(const char* text) {
    // Null is treated as empty text, so the result is still one NUL unit.
    return utf8ToUtf16(text == nullptr ? std::string_view() : std::string_view(text));
}

std::string toValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Well-formed text comes back byte for byte; a single bad byte grows to the three bytes of
    // U+FFFD.
    decodeUtf8(text, [&out](char32_t cp) { appendUtf8(out, cp); });
    return out;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    // The size test must come first, or the subtraction would wrap and substr would throw.
    return suffix.size() <= text.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string trim(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && isWhite(text[first]))
        ++first;
    std::size_t last = text.size();
    // Stopping at first keeps the length from going below zero when the text is all white space.
    while (last > first && isWhite(text[last - 1]))
        --last;
    return std::string(text.substr(first, last - first));
}

bool isVersionLower(std::string_view a, std::string_view b) {
    // Reads the number at pos and moves pos past the dot; done is set on the last component. A
    // component without a number counts as 0.
    auto component = [](std::string_view text, std::size_t& pos, bool& done) {
        std::size_t dot = text.find('.', pos);
        std::string_view part = text.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos);
        done = dot == std::string_view::npos;
        pos = done ? text.size() : dot + 1;
        return kit::parseLeadingInteger(part).value_or(0);
    };
    std::size_t pa = 0, pb = 0;
    bool doneA = false, doneB = false;
    // Ends as soon as either side runs out, so "1.5" and "1.5.11" are lower in neither direction.
    while (!doneA && !doneB) {
        std::int64_t ca = component(a, pa, doneA);
        std::int64_t cb = component(b, pb, doneB);
        if (ca != cb)
            return ca < cb;
    }
    return false;
}

} // namespace orvik
