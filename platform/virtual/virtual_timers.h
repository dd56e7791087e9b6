// The saver window's timers on the virtual time line.
//
// Time is counted twice: a monotonic count of the milliseconds the test
// has advanced, and the local wall clock, which a test may also set (jump)
// on its own. A timer locked to the second is due a fixed delay after each
// local second boundary and follows a jump of the wall clock; any other
// timer is due every intervalMs of monotonic time from the moment it was
// enabled.
//
// Enabling a timer that is already enabled keeps its schedule: it does not
// start its interval afresh. Disabling it and enabling it again does.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/runtime.h"
#include "platform/virtual/virtual_clock.h"

namespace velmora {

struct VirtualInstant {
  std::int64_t monotonicMs = 0;
  LocalMs local{};
};

class VirtualTimers {
 public:
  explicit VirtualTimers(int secondLockDelayMs)
      : secondLockDelayMs_(secondLockDelayMs) {}

  // Creates the timers of a window; those enabled at creation start now.
  void create(const std::vector<TimerDescription>& timers, VirtualInstant now);
  // Removes every timer (the window was unloaded).
  void destroy() { timers_.clear(); }

  // Throw RuntimeError for a timer the window does not have.
  bool enabled(TimerId id) const;
  void setEnabled(TimerId id, bool enabled, VirtualInstant now);

  // The wall clock was set: timers locked to the second lock on anew.
  void wallClockSet(VirtualInstant now);

  struct Due {
    TimerId id;
    std::int64_t atMonotonicMs;
  };
  // The enabled timer due first at or before the given time; of timers due
  // at the same moment, the one created first.
  std::optional<Due> firstDue(std::int64_t untilMonotonicMs) const;

  // The timer has just fired at its due time: schedule its next tick.
  void fired(TimerId id, VirtualInstant now);

 private:
  struct Timer {
    TimerDescription description;
    bool enabled = false;
    std::int64_t dueMonotonicMs = 0;
  };

  Timer& find(TimerId id);
  const Timer& find(TimerId id) const;
  void start(Timer& timer, VirtualInstant now) const;
  std::int64_t nextLockedTick(VirtualInstant now) const;

  int secondLockDelayMs_;
  std::vector<Timer> timers_;
};

}  // namespace velmora
