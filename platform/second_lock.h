// The schedule of a timer locked to the local second: it is due a fixed
// offset after each second boundary of the wall clock, so every tick
// samples a new second and none is skipped, however late the timer that
// carries it fires.
//
// Times are milliseconds of the wall clock (since the epoch; local second
// boundaries are those of UTC). The timer aims at a due time; when it
// fires, fired() says whether to tick now and what to aim at next.
// Firing before the due time, in the second the last tick sampled, does
// not tick. A wall clock that was set back behind that second, or jumped
// ahead, is followed at once: the firing ticks, and the aim follows.
#pragma once

#include <cstdint>

namespace velmora {

class SecondLock {
 public:
  // The offset the program's own timers use.
  static constexpr int kOffsetMs = 2;

  // The first due time strictly after now.
  static std::int64_t nextDue(std::int64_t nowMs, int offsetMs = kOffsetMs);

  struct Step {
    bool tick;
    std::int64_t dueMs;  // what to aim at next
  };
  static Step fired(std::int64_t nowMs, std::int64_t dueMs, int offsetMs = kOffsetMs);
};

}  // namespace velmora
