// The saver window's events with no start-up or leaving behind them: Load
// does nothing, key and mouse events are ignored, the other events go to
// Form1.
#pragma once

#include "platform/runtime.h"
#include "scene/form1.h"

namespace velmora::testing {

class SceneWindow : public Form1Events {
 public:
  explicit SceneWindow(Form1& form) : form_(form) {}
  void Load() override {}
  void Activate() override { form_.Activate(); }
  void KeyDown() override {}
  void MouseMove() override {}
  void Timer1Timer() override { form_.Timer1Timer(); }
  void Timer2Timer() override { form_.Timer2Timer(); }
  void Timer3Timer() override { form_.Timer3Timer(); }

 private:
  Form1& form_;
};

}  // namespace velmora::testing
