/*
 * Keeps a list of timers and tells which falls due next; it neither runs a handler nor moves time.
 * The caller takes a timer from firstDue and reports it through fired, without which firstDue
 * would give the same due time again. Due times of both paces are held on the monotonic count, so
 * they compare directly.
 */
#include "platform/virtual/virtual_timers.h"

#include <string>
#include <utility>

#include "platform/errors.h"
#include "platform/second_lock.h"

namespace velmora {

void VirtualTimers::create(const std::vector<TimerDescription>& timers,
                           VirtualInstant now) {
  timers_.clear();
  for (const auto& description : timers) {
    Timer timer{description, false, 0};
    if (description.start == TimerStart::enabled) start(timer, now);
    timers_.push_back(timer);
  }
}

bool VirtualTimers::enabled(TimerId id) const { return find(id).enabled; }

void VirtualTimers::setEnabled(TimerId id, bool enabled, VirtualInstant now) {
  Timer& timer = find(id);
  if (enabled && !timer.enabled) start(timer, now);
  if (!enabled) timer.enabled = false;
}

void VirtualTimers::wallClockSet(VirtualInstant now) {
  for (auto& timer : timers_)
    if (timer.enabled && timer.description.pace == TimerPace::lockedToSecond)
      timer.dueMonotonicMs = nextLockedTick(now);
}

std::optional<VirtualTimers::Due> VirtualTimers::firstDue(
    std::int64_t untilMonotonicMs) const {
  std::optional<Due> first;
  for (const auto& timer : timers_) {
    if (!timer.enabled || timer.dueMonotonicMs > untilMonotonicMs) continue;
    // Strictly less, so on a tie the timer earlier in the list stays.
    if (!first || timer.dueMonotonicMs < first->atMonotonicMs)
      first = Due{timer.description.id, timer.dueMonotonicMs};
  }
  return first;
}

void VirtualTimers::fired(TimerId id, VirtualInstant now) {
  Timer& timer = find(id);
  // A timer disabled since firstDue gave it needs no new due time; start computes one when it is
  // enabled again.
  if (!timer.enabled) return;
  if (timer.description.pace == TimerPace::lockedToSecond)
    timer.dueMonotonicMs = nextLockedTick(now);
  else
    timer.dueMonotonicMs = now.monotonicMs + timer.description.intervalMs;
}

VirtualTimers::Timer& VirtualTimers::find(TimerId id) {
  // Casting const away is allowed here because this overload runs on a non-const object.
  return const_cast<Timer&>(std::as_const(*this).find(id));
}

const VirtualTimers::Timer& VirtualTimers::find(TimerId id) const {
  for (const auto& timer : timers_)
    if (timer.description.id == id) return timer;
  throw RuntimeError("no timer " + std::to_string(int(id) + 1) +
                     " on the saver window");
}

void VirtualTimers::start(Timer& timer, VirtualInstant now) const {
  timer.enabled = true;
  timer.dueMonotonicMs = timer.description.pace == TimerPace::lockedToSecond
                             ? nextLockedTick(now)
                             : now.monotonicMs + timer.description.intervalMs;
}

// The first moment strictly after now that lies secondLockDelayMs_ after a
// local second boundary, on the monotonic count.
std::int64_t VirtualTimers::nextLockedTick(VirtualInstant now) const {
  const std::int64_t local = now.local.time_since_epoch().count();
  // The wait is measured on the local clock and added to the monotonic count. With local 10400,
  // monotonic 5000 and a delay of 20, the next tick is at local 11020, so it is due at 5000 + 620
  // = 5620.
  return now.monotonicMs + (SecondLock::nextDue(local, secondLockDelayMs_) - local);
}

}  // namespace velmora
