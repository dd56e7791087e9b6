#include "platform/second_lock.h"

namespace velmora {
namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::int64_t SecondLock::nextDue(std::int64_t nowMs, int offsetMs) {
  return (floorDiv(nowMs - offsetMs, 1000) + 1) * 1000 + offsetMs;
}

SecondLock::Step SecondLock::fired(std::int64_t nowMs, std::int64_t dueMs, int offsetMs) {
  // Firing a moment early aims at the same due time again; after the clock
  // was set back the next due time after now is nearer than the old one.
  return {nowMs >= dueMs, nextDue(nowMs, offsetMs)};
}

}  // namespace velmora
