// Local wall-clock arithmetic of the virtual runtime: a local date-time
// with milliseconds, counted as milliseconds on the local time line, so
// that adding milliseconds rolls seconds, days, months and years over as a
// calendar does.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/runtime.h"

namespace velmora {

using LocalMs = std::chrono::local_time<std::chrono::milliseconds>;

// Throws std::invalid_argument for a date that does not exist or a time of
// day outside 00:00:00.000 to 23:59:59.999.
LocalMs toLocalMs(const DateTime& time, int millisecond = 0);

DateTime toDateTime(LocalMs time);
int millisecondOf(LocalMs time);

}  // namespace velmora
