/*
 * Schedules timers against two clocks and decides at a wake-up whether an event is due. create()
 * and setEnabled() aim a timer through start(), and wokeUp() moves it to its next moment before
 * returning, so wakeUpAt() and firstDue() then read the new schedule. wakeUpAtMs is monotonic for
 * both kinds of timer, which lets firstDue() compare them.
 */
#include "platform/form_timer_table.h"

#include <string>

#include "platform/errors.h"

namespace velmora {

void FormTimerTable::create(const std::vector<TimerDescription>& timers, TimerInstant now) {
  timers_.clear();
  for (const TimerDescription& description : timers) {
    Timer timer{description};
    if (description.start == TimerStart::enabled) start(timer, now);
    timers_.push_back(timer);
  }
}

bool FormTimerTable::enabled(TimerId id) const {
  const Timer* timer = findOrNull(id);
  if (!timer) throw RuntimeError("the saver window has no Timer" + std::to_string(int(id) + 1));
  return timer->enabled;
}

void FormTimerTable::setEnabled(TimerId id, bool enabled, TimerInstant now) {
  Timer& timer = find(id);
  // Without this return, enabling a running timer would restart its interval and put off its next
  // event.
  if (enabled == timer.enabled) return;
  if (enabled) {
    start(timer, now);
  } else {
    timer.enabled = false;
  }
}

// Interval timers are left alone: they run on the monotonic count, which setting the wall clock
// does not move.
void FormTimerTable::wallClockSet(TimerInstant now) {
  for (Timer& timer : timers_)
    if (timer.enabled && timer.description.pace == TimerPace::lockedToSecond)
      aimAt(timer, SecondLock::nextDue(now.wallMs, secondOffsetMs_), now);
}

std::optional<std::int64_t> FormTimerTable::wakeUpAt(TimerId id) const {
  const Timer* timer = findOrNull(id);
  if (!timer || !timer->enabled) return std::nullopt;
  return timer->wakeUpAtMs;
}

std::optional<FormTimerTable::Due> FormTimerTable::firstDue(std::int64_t untilMonotonicMs) const {
  std::optional<Due> first;
  for (const Timer& timer : timers_) {
    if (!timer.enabled || timer.wakeUpAtMs > untilMonotonicMs) continue;
    if (!first || timer.wakeUpAtMs < first->atMonotonicMs)
      first = Due{timer.description.id, timer.wakeUpAtMs};
  }
  return first;
}

bool FormTimerTable::wokeUp(TimerId id, TimerInstant now) {
  Timer* timer = const_cast<Timer*>(findOrNull(id));
  // A wake-up already on its way when the timer was disabled or destroyed raises nothing.
  if (!timer || !timer->enabled) return false;
  if (timer->description.pace == TimerPace::lockedToSecond) {
    const SecondLock::Step step = SecondLock::fired(now.wallMs, timer->dueWallMs, secondOffsetMs_);
    aimAt(*timer, step.dueMs, now);
    return step.tick;
  }
  if (now.monotonicMs < timer->wakeUpAtMs) return false;
  // The next interval follows the last one, not the late wake-up, so the
  // timer keeps its pace; one a whole interval late starts again from now.
  const std::int64_t next = timer->wakeUpAtMs + timer->description.intervalMs;
  // With an interval of 250 due at 1000, waking at 1100 gives 1250; waking at 1300 gives 1550, as
  // 1250 is already past.
  timer->wakeUpAtMs = next > now.monotonicMs ? next : now.monotonicMs + timer->description.intervalMs;
  return true;
}

FormTimerTable::Timer& FormTimerTable::find(TimerId id) {
  if (const Timer* timer = findOrNull(id)) return const_cast<Timer&>(*timer);
  throw RuntimeError("the saver window has no Timer" + std::to_string(int(id) + 1));
}

const FormTimerTable::Timer* FormTimerTable::findOrNull(TimerId id) const {
  for (const Timer& timer : timers_)
    if (timer.description.id == id) return &timer;
  return nullptr;
}

void FormTimerTable::start(Timer& timer, TimerInstant now) const {
  timer.enabled = true;
  if (timer.description.pace == TimerPace::lockedToSecond)
    aimAt(timer, SecondLock::nextDue(now.wallMs, secondOffsetMs_), now);
  else
    timer.wakeUpAtMs = now.monotonicMs + timer.description.intervalMs;
}

void FormTimerTable::aimAt(Timer& timer, std::int64_t dueWallMs, TimerInstant now) const {
  timer.dueWallMs = dueWallMs;
  // Carries the wall clock distance over to the monotonic count: at monotonic 700 and wall 10200,
  // a due time of 11050 gives 700 + 850 = 1550. Both readings in now must therefore be of the same
  // moment.
  timer.wakeUpAtMs = now.monotonicMs + (dueWallMs - now.wallMs);
}

}  // namespace velmora
