// The mouth step of Timer2: frames Image4(1) to Image4(8), one a tick,
// then the timer stops on the ninth tick with mouthFrame back at 0. A
// chime's stroke sets mouthFrame to 0, so the next tick starts again at
// Image4(1).
//
// With the mouth switch off the step ends the sequence at once, as the
// ninth tick does and painting nothing: left running, the timer would tick
// for nothing for the rest of the run and keep the head from ever moving.
// Hence Timer2 disabled always means mouthFrame 0.
#include "scene/form1.h"
#include "scene/scene_layout.h"
#include "settings/switches.h"

namespace velmora {

void Form1::Timer2Timer() {
  SaverState& s = state_;
  const bool mouthOn = readSwitch(runtime_, Switch::mouthAnimation);
  if (mouthOn) ++s.mouthFrame;
  if (!mouthOn || s.mouthFrame > layout::kLastMouthFrame) {
    s.mouthFrame = 0;
    disableTimer(TimerId::Timer2);
    return;
  }
  drawFrame(Holder::Image4, s.mouthFrame, s.mouthLeft, s.mouthTop, layout::kMouthFrames);
}

}  // namespace velmora
