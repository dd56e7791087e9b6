#include "scene/numeric.h"

#include <cmath>
#include <string>

#include "platform/errors.h"

namespace velmora {
namespace {

// std::nearbyint rounds in the current mode, which is to nearest with ties
// to even unless somebody changed it; nothing in this program does.
double roundHalfEven(double value) { return std::nearbyint(value); }

[[noreturn]] void overflow(double value, const char* target) {
  throw RuntimeError("overflow converting " + std::to_string(value) + " to " +
                     target);
}

}  // namespace

std::int16_t toInt16(double value) {
  const double rounded = roundHalfEven(value);
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) overflow(value, "int16");
  return static_cast<std::int16_t>(rounded);
}

std::int32_t toInt32(double value) {
  const double rounded = roundHalfEven(value);
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
    overflow(value, "int32");
  return static_cast<std::int32_t>(rounded);
}

}  // namespace velmora
