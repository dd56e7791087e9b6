#include "platform/qt/form_timers.h"

#include <QTimer>
#include <algorithm>
#include <chrono>

namespace velmora {

FormTimers::FormTimers(Tick tick, WallClock wallClock)
    : tick_(std::move(tick)), wallClock_(std::move(wallClock)) {
  if (!wallClock_) wallClock_ = wallClockMs;
}

FormTimers::~FormTimers() = default;

TimerInstant FormTimers::now() const {
  const auto monotonic = std::chrono::steady_clock::now().time_since_epoch();
  return TimerInstant{std::chrono::duration_cast<std::chrono::milliseconds>(monotonic).count(),
                      wallClock_()};
}

void FormTimers::create(const std::vector<TimerDescription>& timers) {
  destroy();
  retired_.clear();
  table_.create(timers, now());
  for (const TimerDescription& description : timers) {
    auto wakeUp = std::make_unique<QTimer>();
    wakeUp->setTimerType(Qt::PreciseTimer);
    wakeUp->setSingleShot(true);
    const TimerId id = description.id;
    QObject::connect(wakeUp.get(), &QTimer::timeout, [this, id] { wokeUp(id); });
    wakeUps_[id] = std::move(wakeUp);
    arm(id);
  }
}

void FormTimers::destroy() {
  // A tick's handler may unload the window: the timer whose signal is
  // being delivered must outlive that delivery, so the stopped timers are
  // kept until the next create() or the end.
  table_.destroy();
  for (auto& [id, wakeUp] : wakeUps_) {
    wakeUp->stop();
    retired_.push_back(std::move(wakeUp));
  }
  wakeUps_.clear();
}

bool FormTimers::enabled(TimerId id) const { return table_.enabled(id); }

void FormTimers::setEnabled(TimerId id, bool enabled) {
  if (enabled == table_.enabled(id)) return;
  table_.setEnabled(id, enabled, now());
  arm(id);
}

void FormTimers::arm(TimerId id) {
  QTimer& wakeUp = *wakeUps_.at(id);
  const auto at = table_.wakeUpAt(id);
  if (!at) {
    wakeUp.stop();
    return;
  }
  wakeUp.start(int(std::max<std::int64_t>(0, *at - now().monotonicMs)));
}

void FormTimers::wokeUp(TimerId id) {
  const bool tick = table_.wokeUp(id, now());
  arm(id);
  // The handler may disable this timer, or end the program; nothing of the
  // timer is touched after it returns.
  if (tick) tick_(id);
}

}  // namespace velmora
