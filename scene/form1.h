// The saver window: its state record, its timers and the handlers of the
// scene. Activate lays the scene out and paints it; the clock tick lays the
// hands and sounds the chimes; Timer2 moves the mouth, Timer3 the head.
// Load, KeyDown and MouseMove belong to start-up and leaving (app/).
//
// Every handler runs to its end on the runtime's one thread and shares
// state with the others only through SaverState. A failing runtime
// operation or an overflowing conversion throws RuntimeError out of the
// handler; none is caught here.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime.h"
#include "scene/saver_state.h"
#include "scene/scene_layout.h"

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
  // The clock tick, in its order (clock_tick.cpp, clock_hands.cpp,
  // chimes.cpp, head_animation.cpp).
  void sampleTime();
  void paintDialPatch();
  void layHand(layout::ClockHand hand);
  void hourChange();
  void hourChimeStep();
  void halfHourChime();
  void quarterChime();
  void rememberMinute();
  void headStartCheck();

  // An animation frame at its place, stretched to its design size.
  void drawFrame(Holder holder, std::int16_t index, std::int32_t left, std::int32_t top,
                 const layout::DesignRect& design);
  void playChime(int resourceNumber);
  void enableTimer(TimerId timer);
  void disableTimer(TimerId timer);

  Runtime& runtime_;
  SaverState state_;
};

}  // namespace velmora
