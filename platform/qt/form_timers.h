// The saver window's timers on Qt's event loop: the table of the timers
// (form_timer_table.h) with one precise single-shot QTimer each for its
// wake-ups.
//
// Contract:
//  - As FormTimerTable, on the monotonic clock and the wall clock given
//    (wallClockMs unless another is).
//  - tick is raised with the timer's id, on the GUI thread, between other
//    events. Its handler may enable, disable or destroy the timers.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/form_timer_table.h"
#include "platform/runtime.h"
#include "platform/wall_clock.h"

class QTimer;

namespace velmora {

class FormTimers {
 public:
  using Tick = std::function<void(TimerId)>;

  explicit FormTimers(Tick tick, WallClock wallClock = {});
  ~FormTimers();

  void create(const std::vector<TimerDescription>& timers);
  void destroy();

  // Throw RuntimeError for a timer the window does not have.
  bool enabled(TimerId id) const;
  void setEnabled(TimerId id, bool enabled);

 private:
  TimerInstant now() const;
  void arm(TimerId id);
  void wokeUp(TimerId id);

  Tick tick_;
  WallClock wallClock_;
  FormTimerTable table_;
  std::map<TimerId, std::unique_ptr<QTimer>> wakeUps_;
  std::vector<std::unique_ptr<QTimer>> retired_;
};

}  // namespace velmora
