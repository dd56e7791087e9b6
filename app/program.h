// The program's description for the runtime: the saver window and the
// options dialog with their event handlers and the saver window's timers.
#pragma once

#include "platform/runtime.h"
#include "scene/form1.h"
#include "settings/form2.h"

namespace velmora {

class Program {
 public:
  explicit Program(Runtime& runtime);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  ProgramDescription description();

  Form1& form1() { return form1_; }

 private:
  class SaverWindowEvents : public Form1Events {
   public:
    explicit SaverWindowEvents(Program& program) : program_(program) {}
    void Load() override;
    void Activate() override;
    void KeyDown() override;
    void MouseMove() override;
    void Timer1Timer() override;
    void Timer2Timer() override;
    void Timer3Timer() override;

   private:
    Program& program_;
  };

  Runtime& runtime_;
  Form1 form1_;
  Form2 form2_;
  SaverWindowEvents form1Events_;
};

}  // namespace velmora
