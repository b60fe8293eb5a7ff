/*
 * Converts text between UTF-8 and UTF-16 and moves it in and out of fixed-width fields. A stray
 * byte or an unpaired surrogate becomes U+FFFD and the conversion goes on. The copy functions
 * clear the whole field first and keep its last character free for the terminator. The readers
 * stop at the terminator or at the width, so a completely filled field can be read too.
 */
#include "platform/vst3/Strings.h"

#include <algorithm>
#include <cstring>

namespace vst3 {

namespace {

// Decodes one code point starting at text[i], advancing i; U+FFFD on malformed input.
char32_t decodeUtf8(std::string_view text, std::size_t& i)
{
    // char may be signed; without the cast, bytes from 0x80 up could be negative and pass for
    // ASCII below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // Stepping past the lead byte at once means each call advances, which is what ends the loop in
    // utf8ToUtf16.
    const unsigned char lead = byte(i++);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t cp = 0;
    // The lead byte's high bits give the number of bytes to follow, its low bits the start of the
    // value. E2 82 AC has two to follow and starts with 2; adding six bits from each gives 0x82,
    // then U+20AC.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that doesn't fit is not consumed, so it starts the next character: C3 41 gives
        // U+FFFD and then A.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0xFFFD;
    return cp;
}

} // namespace

std::u16string utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    // Enough for the whole result, since no character takes more UTF-16 units than it has UTF-8
    // bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = decodeUtf8(text, i);
        if (cp >= 0x10000) {
            // Above U+FFFF the value is split into two surrogates of ten bits each: U+1F600 leaves
            // 0xF600, which gives D83D and DE00.
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Undoes that split: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
            // step of i skips the second half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            // For U+00E9 the top bits give C3 and the low six bits A9.
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

void copyField(char8* field, std::size_t width, std::string_view text)
{
    if (!field || width == 0)
        return;
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), std::min(text.size(), width - 1));
}

void copyField16(char16* field, std::size_t width, std::u16string_view text)
{
    if (!field || width == 0)
        return;
    std::fill(field, field + width, u'\0');
    // The width counts 16-bit units, not bytes: a field of 128 holds at most 127 units of text.
    std::size_t n = std::min(text.size(), width - 1);
    // Never leave half of a surrogate pair at the cut.
    if (n > 0 && n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
        --n;
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), field);
}

void copyField16(char16* field, std::size_t width, std::string_view utf8Text)
{
    copyField16(field, width, std::u16string_view(utf8ToUtf16(utf8Text)));
}

std::string fieldText(const char8* field, std::size_t width)
{
    if (!field)
        return {};
    std::size_t n = 0;
    // The width is tested first, so the loop doesn't read beyond a field without a terminator.
    while (n < width && field[n] != '\0')
        ++n;
    return std::string(field, n);
}

std::string fieldText16(const char16* field, std::size_t width)
{
    if (!field)
        return {};
    std::size_t n = 0;
    while (n < width && field[n] != u'\0')
        ++n;
    return utf16ToUtf8(std::u16string_view(field, n));
}

} // namespace vst3
