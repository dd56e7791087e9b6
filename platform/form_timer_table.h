// The saver window's timers as every runtime keeps them: which exist,
// which are enabled, and when each is due. The runtime supplies only the
// wake-ups: it arms its platform's timer for wakeUpAt() and calls wokeUp()
// when it fires.
//
// Contract:
//  - Two clocks: a monotonic count that only moves on (for the intervals)
//    and the wall clock, milliseconds since the epoch (wall_clock.h), whose
//    second boundaries a timer locked to the second follows.
//  - A timer locked to the second is due offsetMs after each boundary of
//    the wall clock (SecondLock): it ticks once in every second, however
//    late its wake-up comes within that second, and follows the wall clock
//    when it is set. Any other timer is due every intervalMs from the
//    moment it was enabled, without drifting.
//  - Enabling a timer that is enabled keeps its schedule; disabling it and
//    enabling it again starts it afresh.
//  - enabled() and setEnabled() throw RuntimeError for a timer the window
//    does not have (none at all once destroy() ran).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/runtime.h"
#include "platform/second_lock.h"

namespace velmora {

struct TimerInstant {
  std::int64_t monotonicMs = 0;
  std::int64_t wallMs = 0;
};

class FormTimerTable {
 public:
  explicit FormTimerTable(int secondOffsetMs = SecondLock::kOffsetMs)
      : secondOffsetMs_(secondOffsetMs) {}

  // The timers of a window; those enabled at its creation start now.
  void create(const std::vector<TimerDescription>& timers, TimerInstant now);
  void destroy() { timers_.clear(); }

  bool enabled(TimerId id) const;
  void setEnabled(TimerId id, bool enabled, TimerInstant now);

  // The wall clock was set: the timers locked to it aim anew.
  void wallClockSet(TimerInstant now);

  // When the timer wants its next wake-up, on the monotonic count; none
  // while it is disabled or gone.
  std::optional<std::int64_t> wakeUpAt(TimerId id) const;

  struct Due {
    TimerId id;
    std::int64_t atMonotonicMs;
  };
  // The enabled timer that wakes first, at or before the given time; of
  // two at the same moment, the one created first.
  std::optional<Due> firstDue(std::int64_t untilMonotonicMs) const;

  // The timer's wake-up came: whether its event is raised now. Its next
  // wake-up is scheduled either way (a wake-up a moment early, still in
  // the second its last tick read, raises nothing).
  bool wokeUp(TimerId id, TimerInstant now);

 private:
  struct Timer {
    TimerDescription description;
    bool enabled = false;
    std::int64_t dueWallMs = 0;      // locked to the second
    std::int64_t wakeUpAtMs = 0;     // monotonic
  };

  Timer& find(TimerId id);
  const Timer* findOrNull(TimerId id) const;
  void start(Timer& timer, TimerInstant now) const;
  void aimAt(Timer& timer, std::int64_t dueWallMs, TimerInstant now) const;

  int secondOffsetMs_;
  std::vector<Timer> timers_;
};

}  // namespace velmora
