/*
 * Converts between broken-down local date-times and a millisecond count on the local time line,
 * where no time zone or daylight saving applies. Milliseconds travel apart from DateTime, so a
 * full round trip needs both toDateTime and millisecondOf.
 */
#include "platform/virtual/virtual_clock.h"

#include <stdexcept>

namespace velmora {

using namespace std::chrono;

LocalMs toLocalMs(const DateTime& time, int millisecond) {
  const year_month_day date{year{time.year}, month{unsigned(time.month)},
                            day{unsigned(time.day)}};
  const bool timeOfDayValid = time.hour >= 0 && time.hour < 24 &&
                              time.minute >= 0 && time.minute < 60 &&
                              time.second >= 0 && time.second < 60 &&
                              millisecond >= 0 && millisecond < 1000;
  // Month and day are also tested as given, since the conversion to unsigned hides a minus sign.
  if (time.month < 1 || time.day < 1 || !date.ok() || !timeOfDayValid)
    throw std::invalid_argument("no such local date-time");
  return local_days{date} + hours{time.hour} + minutes{time.minute} +
         seconds{time.second} + milliseconds{millisecond};
}

DateTime toDateTime(LocalMs time) {
  // Rounding down keeps the time of day non-negative before 1970 too.
  const auto midnight = floor<days>(time);
  const year_month_day date{midnight};
  const hh_mm_ss clock{floor<seconds>(time - midnight)};
  return DateTime{int(date.year()),
                  int(unsigned(date.month())),
                  int(unsigned(date.day())),
                  int(clock.hours().count()),
                  int(clock.minutes().count()),
                  int(clock.seconds().count())};
}

int millisecondOf(LocalMs time) {
  return int((time - floor<seconds>(time)).count());
}

}  // namespace velmora
