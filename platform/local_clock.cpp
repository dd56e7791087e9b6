#include "platform/local_clock.h"

#include <time.h>

#include <utility>

namespace velmora {

LocalClock::LocalClock(WallClock wallClock) : wallClock_(std::move(wallClock)) {
  if (!wallClock_) wallClock_ = wallClockMs;
}

DateTime LocalClock::now() {
  const std::time_t seconds = std::time_t(epochSecondOf(wallClock_()));
  // tzset() is the lookup: it reads TZ and stats the zone file. localtime_r
  // alone keeps using what the last lookup found.
  const std::time_t minute = seconds / 60;
  if (minute != zoneCheckedMinute_) {
    tzset();
    zoneCheckedMinute_ = minute;
  }
  std::tm local{};
  localtime_r(&seconds, &local);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace velmora
