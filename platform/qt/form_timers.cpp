#include "platform/qt/form_timers.h"

#include <QTimer>
#include <string>

#include "platform/errors.h"
#include "platform/second_lock.h"

namespace velmora {

struct FormTimers::Timer {
  TimerDescription description;
  QTimer qtimer;
  bool enabled = false;
  std::int64_t dueMs = 0;  // locked to the second: the wall-clock aim
};

FormTimers::FormTimers(Tick tick, WallClock wallClock)
    : tick_(std::move(tick)), wallClock_(std::move(wallClock)) {
  if (!wallClock_) wallClock_ = wallClockMs;
}

FormTimers::~FormTimers() = default;

void FormTimers::create(const std::vector<TimerDescription>& timers) {
  destroy();
  retired_.clear();
  for (const TimerDescription& description : timers) {
    auto timer = std::make_unique<Timer>();
    timer->description = description;
    timer->qtimer.setTimerType(Qt::PreciseTimer);
    timer->qtimer.setSingleShot(description.pace == TimerPace::lockedToSecond);
    Timer& t = *timer;
    QObject::connect(&t.qtimer, &QTimer::timeout, [this, &t] { fired(t); });
    timers_[description.id] = std::move(timer);
    if (description.start == TimerStart::enabled) start(t);
  }
}

void FormTimers::destroy() {
  // A tick's handler may unload the window: the timer whose signal is
  // being delivered must outlive that delivery, so the stopped timers are
  // kept until the next create() or the end.
  for (auto& [id, timer] : timers_) {
    timer->qtimer.stop();
    retired_.push_back(std::move(timer));
  }
  timers_.clear();
}

FormTimers::Timer& FormTimers::find(TimerId id) const {
  const auto found = timers_.find(id);
  if (found == timers_.end())
    throw RuntimeError("the saver window has no Timer" + std::to_string(int(id) + 1));
  return *found->second;
}

bool FormTimers::enabled(TimerId id) const { return find(id).enabled; }

void FormTimers::setEnabled(TimerId id, bool enabled) {
  Timer& timer = find(id);
  if (enabled == timer.enabled) return;
  if (enabled) {
    start(timer);
  } else {
    timer.enabled = false;
    timer.qtimer.stop();
  }
}

void FormTimers::start(Timer& timer) {
  timer.enabled = true;
  if (timer.description.pace != TimerPace::lockedToSecond) {
    timer.qtimer.start(timer.description.intervalMs);
    return;
  }
  const std::int64_t now = wallClock_();
  timer.dueMs = SecondLock::nextDue(now);
  timer.qtimer.start(int(timer.dueMs - now));
}

void FormTimers::fired(Timer& timer) {
  if (timer.description.pace == TimerPace::lockedToSecond) {
    const std::int64_t now = wallClock_();
    const SecondLock::Step step = SecondLock::fired(now, timer.dueMs);
    timer.dueMs = step.dueMs;
    timer.qtimer.start(int(step.dueMs - now));
    if (!step.tick) return;
  }
  // The handler may disable this timer, or end the program; nothing of the
  // timer is touched after it returns.
  tick_(timer.description.id);
}

}  // namespace velmora
