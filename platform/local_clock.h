// The local date and time, as the C library gives it for the system's time
// zone (or TZ).
//
// Contract:
//  - now() converts the current second of the wall clock (wall_clock.h)
//    to local time, summer time included.
//  - The zone is looked up again (the zone file's state checked, TZ read)
//    at the first conversion of every new minute, not at every one: a
//    zone that changes while the program runs is followed from the next
//    minute on. In between, converting costs no system call.
#pragma once

#include <ctime>

#include "platform/runtime.h"
#include "platform/wall_clock.h"

namespace velmora {

class LocalClock {
 public:
  // Reads wallClockMs unless given another clock.
  explicit LocalClock(WallClock wallClock = {});

  DateTime now();

 private:
  WallClock wallClock_;
  std::time_t zoneCheckedMinute_ = -1;
};

}  // namespace velmora
