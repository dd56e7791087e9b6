// The head animation. The start check, the last step of every clock tick,
// draws one random number and reads the head switch every time, and lets
// the head move with a chance of one in thirty while neither animation's
// timer runs. The step of Timer3 picks a side at random, walks the frame
// out to the farthest picture and back, and stops at the rest position 4,
// which has no picture of its own: the indices -1, 4 and 9 are reached
// only in steps that paint nothing.
#include <cmath>

#include "scene/form1.h"
#include "scene/numeric.h"
#include "scene/scene_layout.h"
#include "settings/switches.h"

namespace velmora {

void Form1::headStartCheck() {
  runtime_.reseedRandom();
  const float r = runtime_.nextRandom();
  const bool startDrawn = std::floor(r * 30.0) == 0;
  const bool headRunning = runtime_.timerEnabled(TimerId::Timer3) == kTrue;
  const bool mouthRunning = runtime_.timerEnabled(TimerId::Timer2) == kTrue;
  const bool allowed = readSwitch(runtime_, Switch::headAnimation);
  if (startDrawn && allowed && !mouthRunning && !headRunning)
    enableTimer(TimerId::Timer3);
}

void Form1::Timer3Timer() {
  SaverState& s = state_;
  if (s.headIdle == kTrue) {
    runtime_.reseedRandom();
    const float r = runtime_.nextRandom();
    s.headStep = std::floor(double(r) + double(r)) == 0 ? -1 : 1;
    s.headIdle = kFalse;
  }
  s.headFrame = toInt16(s.headFrame + s.headStep);
  if (s.headFrame > layout::kLastHeadFrame) {
    s.headStep = -1;
  } else if (s.headFrame < 0) {
    s.headStep = 1;
  } else if (s.headFrame == layout::kHeadRestFrame) {
    s.headIdle = kTrue;
    disableTimer(TimerId::Timer3);
  } else {
    drawFrame(Holder::Image5, s.headFrame, s.headLeft, s.headTop, layout::kHeadFrames);
  }
}

}  // namespace velmora
