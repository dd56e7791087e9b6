/*
 * Routes the saver window's events from the runtime to the start-up and leaving functions or to
 * the scene, which share one Program's runtime and state.
 */
#include "app/program.h"

#include "app/leaving.h"
#include "app/start_up.h"
#include "settings/options_layout.h"
#include "settings/switches.h"

namespace velmora {

// form1Events_ just stores the reference to this Program; its handlers use it only when an event
// arrives.
Program::Program(Runtime& runtime)
    : runtime_(runtime),
      form1_(runtime),
      form2_(runtime),
      form1Events_(*this) {}

ProgramDescription Program::description() {
  // These pointers lead into this Program, so it must outlive the runtime's use of the
  // description.
  ProgramDescription description{&form1Events_, &form2_, Form1::timers(), switchArguments()};
  description.form2Dialog = options_layout::dialogDescription();
  return description;
}

void Program::SaverWindowEvents::Load() { form1Load(program_.runtime_); }
void Program::SaverWindowEvents::Activate() { program_.form1_.Activate(); }
void Program::SaverWindowEvents::KeyDown() { form1KeyDown(program_.runtime_); }
void Program::SaverWindowEvents::MouseMove() {
  form1MouseMove(program_.runtime_, program_.form1_.state());
}
void Program::SaverWindowEvents::Timer1Timer() { program_.form1_.Timer1Timer(); }
void Program::SaverWindowEvents::Timer2Timer() { program_.form1_.Timer2Timer(); }
void Program::SaverWindowEvents::Timer3Timer() { program_.form1_.Timer3Timer(); }

}  // namespace velmora
