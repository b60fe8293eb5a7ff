/*
 * Converts numbers to and from text with to_chars and from_chars, which ignore the locale. The
 * leading readers take off one sign with readSign, read the magnitude and put the sign back at the
 * end, so the count they report includes it. They skip no blanks and allow other text after the
 * number, whereas parseExactDouble must use up the whole text.
 */
#include "platform/kit/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace orvik::kit {

namespace {

// The sign is handled here so "+1" reads like the C library reads it; from_chars takes "-" only.
struct Signed {
    bool negative = false;
    std::size_t start = 0;
};

Signed readSign(std::string_view text) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        return {text[0] == '-', 1};
    return {};
}

template <typename T>
std::optional<T> parseLeadingReal(std::string_view text, std::size_t* consumed) {
    Signed sign = readSign(text);
    std::string_view body = text.substr(sign.start);
    // from_chars would take a minus here itself, so without this check "+-5" would read as -5.
    if (!body.empty() && (body[0] == '+' || body[0] == '-'))
        return std::nullopt;
    T value {};
    auto result = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return std::nullopt;
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for the type: decide by the sign of the exponent.
        std::string_view digits(body.data(), static_cast<std::size_t>(result.ptr - body.data()));
        // On a range error from_chars leaves value alone but still moves ptr past the number, so
        // the exponent can be looked up: "1e-400" gives zero, "1e400" infinity.
        std::size_t e = digits.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
        value = tiny ? T(0) : std::numeric_limits<T>::infinity();
    }
    if (consumed != nullptr)
        *consumed = sign.start + static_cast<std::size_t>(result.ptr - body.data());
    return sign.negative ? -value : value;
}

} // namespace

std::string formatGeneral(double value, int significant) {
    char buffer[64];
    // A precision of 0 becomes 1, as with "%g".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                                significant < 1 ? 1 : significant);
    return std::string(buffer, result.ptr);
}

std::string formatInteger(std::int64_t value) {
    // The longest result, the lowest int64, has 20 characters.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<double> parseLeadingDouble(std::string_view text, std::size_t* consumed) {
    return parseLeadingReal<double>(text, consumed);
}

std::optional<float> parseLeadingFloat(std::string_view text, std::size_t* consumed) {
    return parseLeadingReal<float>(text, consumed);
}

std::optional<std::int64_t> parseLeadingInteger(std::string_view text, std::size_t* consumed) {
    Signed sign = readSign(text);
    std::string_view body = text.substr(sign.start);
    std::size_t digits = 0;
    while (digits < body.size() && body[digits] >= '0' && body[digits] <= '9')
        ++digits;
    if (digits == 0)
        return std::nullopt;
    // Unsigned, because the magnitude of the lowest int64, 9223372036854775808, doesn't fit the
    // signed type. Negating it there would overflow, so that case returns the limit directly.
    std::uint64_t magnitude = 0;
    auto result = std::from_chars(body.data(), body.data() + digits, magnitude);
    constexpr auto maxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::int64_t value;
    if (result.ec == std::errc::result_out_of_range || magnitude > maxPositive + (sign.negative ? 1 : 0))
        value = sign.negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    else if (sign.negative)
        value = magnitude == maxPositive + 1 ? std::numeric_limits<std::int64_t>::min()
                                             : -static_cast<std::int64_t>(magnitude);
    else
        value = static_cast<std::int64_t>(magnitude);
    // Counts every digit even when the value saturated, so callers can still tell that the whole
    // text was an integer.
    if (consumed != nullptr)
        *consumed = sign.start + digits;
    return value;
}

std::optional<double> parseExactDouble(std::string_view text) {
    if (text.empty() || text[0] == '+')
        return std::nullopt;
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Here "1e400" fails instead of becoming infinity, and isfinite refuses "inf" and "nan", which
    // from_chars accepts.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace orvik::kit
