/*
 * Describes the window's timers and switches them through the runtime. Only Timer1 starts enabled;
 * the chimes later enable Timer2 and the head start check Timer3.
 */
#include "scene/form1.h"

namespace velmora {

std::vector<TimerDescription> Form1::timers() {
  return {
      {TimerId::Timer1, 1000, TimerStart::enabled, TimerPace::lockedToSecond},  // the clock tick
      {TimerId::Timer2, 100, TimerStart::disabled, TimerPace::everyInterval},   // the mouth
      {TimerId::Timer3, 100, TimerStart::disabled, TimerPace::everyInterval},   // the head
  };
}

void Form1::enableTimer(TimerId timer) { runtime_.setTimerEnabled(timer, kTrue); }

void Form1::disableTimer(TimerId timer) { runtime_.setTimerEnabled(timer, kFalse); }

}  // namespace velmora
