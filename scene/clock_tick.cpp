// The clock tick of Timer1, which Activate also runs once directly: the
// hands first, then the chimes, then the chance of a head movement. It
// runs without interruption, in this order.
#include "scene/form1.h"

namespace velmora {

void Form1::Timer1Timer() {
  sampleTime();
  paintDialPatch();
  layHand(layout::ClockHand::hour);
  layHand(layout::ClockHand::minute);
  layHand(layout::ClockHand::second);

  hourChange();
  hourChimeStep();
  halfHourChime();
  quarterChime();
  rememberMinute();

  headStartCheck();
}

}  // namespace velmora
