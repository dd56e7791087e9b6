/*
 * Converts doubles and decimal text to 16-bit and 32-bit integers. Every conversion rounds first
 * and tests the rounded value against the target's range before the cast, which would be undefined
 * outside it. A double that does not fit throws RuntimeError, while an unusable text gives an
 * empty result.
 */
#include "scene/numeric.h"

#include <charconv>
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

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::size_t digitsAt(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && isDigit(text[end])) ++end;
  return end - at;
}

// Digits, with a point among or after them, then maybe an exponent: the
// only shapes of a number here (no "inf", no hexadecimal).
bool isDecimalNumber(std::string_view text) {
  std::size_t at = 0;
  std::size_t digits = digitsAt(text, at);
  at += digits;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fraction = digitsAt(text, at + 1);
    at += 1 + fraction;
    // Digits on both sides of the point count together, so "5." and ".5" pass while "." alone
    // fails below.
    digits += fraction;
  }
  if (digits == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    const std::size_t exponentDigits = digitsAt(text, exponent);
    if (exponentDigits == 0) return false;
    at = exponent + exponentDigits;
  }
  return at == text.size();
}

}  // namespace

std::optional<std::int16_t> textToInt16(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  // std::from_chars takes no leading plus, so the sign is stripped here and applied before
  // rounding. Only one is taken: "+-1" fails the shape check.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (!isDecimalNumber(text)) return std::nullopt;
  double magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  // A well-formed text can still exceed a double: "1e999" sets error and yields nothing instead of
  // throwing.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  const double rounded = roundHalfEven(negative ? -magnitude : magnitude);
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) return std::nullopt;
  return static_cast<std::int16_t>(rounded);
}

std::int16_t toInt16(double value) {
  const double rounded = roundHalfEven(value);
  // The negated test also catches NaN, for which both comparisons are false. 32767.4 rounds to
  // 32767 and passes; 32767.5 ties to the even 32768 and throws.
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
