#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvik::kit {

// Number texts as the stored files write them, independent of the process locale (hosts
// may run with a comma as decimal separator).

// The shorter of fixed and exponent notation with `significant` digits and no trailing
// zeros, exactly as the C library's "%g" in the classic locale: 100, 0.5, 1e-05, 1.23457e+06.
std::string formatGeneral(double value, int significant = 6);
std::string formatInteger(std::int64_t value);

// Reads a decimal number (optional sign, digits, fraction, exponent; "inf" and "nan") from
// the start of the text; `consumed` receives the number of characters read. Nothing read:
// nullopt. A value beyond the type's range becomes infinity or zero with its sign.
std::optional<double> parseLeadingDouble(std::string_view text, std::size_t* consumed = nullptr);
std::optional<float> parseLeadingFloat(std::string_view text, std::size_t* consumed = nullptr);
// Reads a decimal integer (optional sign, digits); beyond the range it saturates.
std::optional<std::int64_t> parseLeadingInteger(std::string_view text, std::size_t* consumed = nullptr);

// The whole text must be one JSON-style number (no surrounding characters).
std::optional<double> parseExactDouble(std::string_view text);

} // namespace orvik::kit
