// The wall clock every runtime reads: milliseconds since the epoch, from
// the system's precise clock.
//
// The timer locked to the second and the time a tick samples must come
// from this one clock. A coarse clock (time(), GetLocalTime) moves only at
// the kernel's tick, some milliseconds after the precise one: read just
// after a second boundary, it still shows the second before.
#pragma once

#include <cstdint>
#include <functional>

namespace velmora {

std::int64_t wallClockMs();

// Where a runtime reads the wall clock; wallClockMs unless a bench or a
// test runs the clock at its own pace.
using WallClock = std::function<std::int64_t()>;

// Milliseconds since the epoch to whole seconds, rounded down, so that
// the moment before the epoch is second -1, not 0.
inline std::int64_t epochSecondOf(std::int64_t epochMs) {
  return epochMs >= 0 ? epochMs / 1000 : -((-epochMs + 999) / 1000);
}

}  // namespace velmora
