// The arithmetic rules every handler follows: fractional work in double
// precision, a value rounded to single precision only where it is stored
// as single, and conversions to integers that round to the nearest value,
// halves to even, with an overflow error outside the target's range.
#pragma once

#include <cstdint>

namespace velmora {

// Rounds to single precision, to nearest, ties to even.
inline float toSingle(double value) { return static_cast<float>(value); }

// Throw RuntimeError("overflow ...") when the rounded value does not fit.
std::int16_t toInt16(double value);
std::int32_t toInt32(double value);

}  // namespace velmora
