/*
 * Reads the system's precise clock on either platform and gives whole milliseconds, dropping the
 * finer part.
 */
#include "platform/wall_clock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

namespace velmora {

std::int64_t wallClockMs() {
#ifdef _WIN32
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
  const std::uint64_t ticks = (std::uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  // 100 ns ticks since 1601 to milliseconds since 1970.
  return std::int64_t(ticks / 10000) - 11644473600000LL;
#else
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
#endif
}

}  // namespace velmora
