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
  // Firing a moment early, still in the second the last tick sampled,
  // aims at the same due time again. A clock set back behind that second
  // ticks at once: waiting for the next boundary would skip the second it
  // now shows, and with it perhaps the last one of an hour.
  const std::int64_t lastSampledSecondStart = dueMs - offsetMs - 1000;
  const bool tick = nowMs >= dueMs || nowMs < lastSampledSecondStart;
  return {tick, tick ? nextDue(nowMs, offsetMs) : dueMs};
}

}  // namespace velmora
