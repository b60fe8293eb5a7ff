/*
 * Checks, repairs, walks and converts UTF-8 by byte offset. sequenceLength decides whether the
 * bytes at an offset are well-formed; sanitize, isValid and decode rest on it, and where it
 * reports 0, sanitize and decode take the count to skip from malformedLength. length, next, prev
 * and offsetOf look just for continuation bytes, so their results match code points only on
 * well-formed text, such as sanitize returns. No state is kept between calls.
 */
#include "platform/gui/text/Utf8.h"

namespace vstgui::utf8 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the well-formed sequence at pos, or 0 when it is malformed.
std::size_t sequenceLength(std::string_view s, std::size_t pos) {
    // The lead byte is read before any bounds check, so pos must be below the text's size. The
    // cast keeps bytes from 0x80 up from turning negative where char is signed.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[pos + i]); };
    const unsigned char c = byte(0);
    std::size_t n = 0;
    char32_t cp = 0;
    // NUL is reported as malformed although it is a valid code point, which is how sanitize comes
    // to replace it and isValid to reject it.
    if (c < 0x80)
        return c == 0 ? 0 : 1;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, and leads above 0xF4 would exceed
    // U+10FFFF; they end at 0 below, like a stray continuation byte.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (pos + n > s.size())
        return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as
        // 0x20AC.
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and values beyond the Unicode range are malformed.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// Bytes of a malformed sequence that one replacement character stands for: the lead
// byte and the continuation bytes that could still have begun a well-formed sequence.
std::size_t malformedLength(std::string_view s, std::size_t pos) {
    const auto c = static_cast<unsigned char>(s[pos]);
    const std::size_t n = (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 1;
    std::size_t k = 1;
    while (k < n && pos + k < s.size()) {
        const auto b = static_cast<unsigned char>(s[pos + k]);
        unsigned char lo = 0x80, hi = 0xBF;
        // Only the second byte has a narrowed range, which rules out overlong forms, surrogates
        // and values that are too large. E2 82 followed by "A" gives 2, so one replacement covers
        // both bytes; E0 80 gives 1, and the 80 is then judged by itself.
        if (k == 1) {
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
            else if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        }
        if (b < lo || b > hi)
            break;
        ++k;
    }
    return k;
}

} // namespace

std::string sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t n = sequenceLength(text, pos);
        if (n == 0) {
            out += encode(kReplacement);
            // At least 1, so the loop advances on malformed input too.
            pos += malformedLength(text, pos);
        } else {
            out.append(text.substr(pos, n));
            pos += n;
        }
    }
    return out;
}

bool isValid(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t n = sequenceLength(text, pos);
        if (n == 0)
            return false;
        pos += n;
    }
    return true;
}

std::size_t length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos = next(text, pos))
        ++count;
    return count;
}

std::size_t next(std::string_view text, std::size_t pos) {
    if (pos >= text.size())
        return text.size();
    ++pos;
    // Skips the rest of the current character, so a pos inside a character also lands on the
    // following boundary.
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
        ++pos;
    return pos;
}

std::size_t prev(std::string_view text, std::size_t pos) {
    if (pos > text.size())
        pos = text.size();
    if (pos == 0)
        return 0;
    --pos;
    while (pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
        --pos;
    return pos;
}

std::size_t offsetOf(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    // The size check ends the walk early when count exceeds the text's code points.
    while (count-- > 0 && pos < text.size())
        pos = next(text, pos);
    return pos;
}

std::string encode(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            return {};
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp <= 0x10FFFF) {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

char32_t decode(std::string_view text, std::size_t pos, std::size_t* bytes) {
    if (pos >= text.size()) {
        if (bytes)
            *bytes = 0;
        return 0;
    }
    const std::size_t n = sequenceLength(text, pos);
    // Set for malformed input as well, so a caller that steps by this count keeps moving; it is 0
    // only at or past the end.
    if (bytes)
        *bytes = n == 0 ? malformedLength(text, pos) : n;
    if (n == 0)
        return kReplacement;
    const auto c = static_cast<unsigned char>(text[pos]);
    // Strips the length marker from the lead byte; sequenceLength has already verified the bytes
    // that follow.
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t i = 1; i < n; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
    return cp;
}

} // namespace vstgui::utf8
