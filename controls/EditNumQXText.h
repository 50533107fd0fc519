// Reading and writing the text of the numeric edit: a comma is the decimal separator,
// whatever the user's locale says.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The number a text stands for, or nothing when it is not a number.
// Accepted: optional spaces around, an optional "+" or "-", digits with at most one
// comma (at least one digit in all), and an optional exponent "E" or "e" with its own
// sign and digits. A point, a thousands separator, "inf", "nan" or a number beyond the
// range of a double are not numbers.
[[nodiscard]] std::optional<double> ParseNumberText(std::string_view text);

// The fixed-point text of a finite number: `precision` digits after a comma (no comma
// when it is 0), a minus sign for negative numbers, no thousands separators.
// The number is first rounded to 15 significant digits; every digit beyond those is
// written as 0, in the integer part too, so 1234567890123456789 becomes
// "1234567890123460000" (not an exponent form, which the filters could not type back).
// A number that rounds to nothing is written without a minus sign ("0", "0,00").
[[nodiscard]] std::string FormatNumberText(double value, int precision);

}  // namespace velmora
