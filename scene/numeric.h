// The arithmetic rules every handler follows: fractional work in double
// precision, a value rounded to single precision only where it is stored
// as single, and conversions to integers that round to the nearest value,
// halves to even, with an overflow error outside the target's range.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// Rounds to single precision, to nearest, ties to even.
inline float toSingle(double value) { return static_cast<float>(value); }

// Throw RuntimeError("overflow ...") when the rounded value does not fit.
std::int16_t toInt16(double value);
std::int32_t toInt32(double value);

// A text read as a decimal number and converted as toInt16 does: blanks
// around it, a sign, a fraction and an exponent are allowed (" 1", "+1",
// "01", "1.0", "2 ", "1.5e0"). Nothing for a text that is no such number,
// or whose value does not fit.
std::optional<std::int16_t> textToInt16(std::string_view text);

}  // namespace velmora
