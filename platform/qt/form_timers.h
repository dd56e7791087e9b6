// The saver window's timers on Qt's event loop.
//
// Contract:
//  - Each timer of the description exists from create() until destroy();
//    those enabled at creation run from create().
//  - A timer locked to the second ticks just after each second boundary of
//    the wall clock it is given (SecondLock), so a handler that reads the
//    same clock sees the new second; any other ticks every intervalMs from
//    the moment it was enabled. Both use precise timers.
//  - Enabling a running timer keeps its schedule; disabling it and
//    enabling it again starts it afresh.
//  - tick is raised with the timer's id, on the GUI thread, between other
//    events. Its handler may enable, disable or destroy the timers.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/runtime.h"
#include "platform/wall_clock.h"

class QTimer;

namespace velmora {

class FormTimers {
 public:
  using Tick = std::function<void(TimerId)>;

  // The clock is wallClockMs unless given another.
  explicit FormTimers(Tick tick, WallClock wallClock = {});
  ~FormTimers();

  void create(const std::vector<TimerDescription>& timers);
  void destroy();

  // Throw RuntimeError for a timer the window does not have.
  bool enabled(TimerId id) const;
  void setEnabled(TimerId id, bool enabled);

 private:
  struct Timer;

  Timer& find(TimerId id) const;
  void start(Timer& timer);
  void fired(Timer& timer);

  Tick tick_;
  WallClock wallClock_;
  std::map<TimerId, std::unique_ptr<Timer>> timers_;
  std::vector<std::unique_ptr<Timer>> retired_;
};

}  // namespace velmora
