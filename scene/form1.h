// The saver window: its state record, its timers and the handlers of the
// scene. Activate lays the scene out and paints it; the clock tick lays the
// hands and sounds the chimes; Timer2 moves the mouth, Timer3 the head.
// Load, KeyDown and MouseMove belong to start-up and leaving (app/).
#pragma once

#include <vector>

#include "platform/runtime.h"
#include "scene/saver_state.h"

namespace velmora {

class Form1 {
 public:
  explicit Form1(Runtime& runtime) : runtime_(runtime) {}

  // Timer1 1000 ms enabled, locked to the second; Timer2 and Timer3 100 ms,
  // disabled.
  static std::vector<TimerDescription> timers();

  void Activate();
  void Timer1Timer();  // the clock tick
  void Timer2Timer();  // one mouth step
  void Timer3Timer();  // one head step

  SaverState& state() { return state_; }
  const SaverState& state() const { return state_; }

 private:
  Runtime& runtime_;
  SaverState state_;
};

}  // namespace velmora
