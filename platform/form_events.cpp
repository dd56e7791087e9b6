/*
 * Maps the event enumerations to the text an error line shows and to the handlers they stand for.
 * A timer that fires is first turned into a Form1 event by timerEvent(), so it can be named and
 * raised the same way as the other events.
 */
#include "platform/form_events.h"

namespace velmora {

const char* eventName(Form1Event event) {
  switch (event) {
    case Form1Event::Load: return "Form1 Load";
    case Form1Event::Activate: return "Form1 Activate";
    case Form1Event::KeyDown: return "Form1 KeyDown";
    case Form1Event::MouseMove: return "Form1 MouseMove";
    case Form1Event::Timer1: return "Form1 Timer1 Timer";
    case Form1Event::Timer2: return "Form1 Timer2 Timer";
    case Form1Event::Timer3: return "Form1 Timer3 Timer";
  }
  // A cast integer can hold a value no case lists; the caller then still gets usable text, not
  // null.
  return "Form1 event";
}

const char* eventName(Form2Event event) {
  switch (event) {
    case Form2Event::Load: return "Form2 Load";
    case Form2Event::Command1Click: return "Form2 Command1 Click";
    case Form2Event::Command2Click: return "Form2 Command2 Click";
    case Form2Event::Command3Click: return "Form2 Command3 Click";
  }
  return "Form2 event";
}

Form1Event timerEvent(TimerId timer) {
  switch (timer) {
    case TimerId::Timer1: return Form1Event::Timer1;
    case TimerId::Timer2: return Form1Event::Timer2;
    case TimerId::Timer3: return Form1Event::Timer3;
  }
  return Form1Event::Timer1;
}

// Runs the handler inside the caller's own call, so whatever it throws reaches the caller. A value
// no case lists calls nothing.
void raise(Form1Events& form, Form1Event event) {
  switch (event) {
    case Form1Event::Load: return form.Load();
    case Form1Event::Activate: return form.Activate();
    case Form1Event::KeyDown: return form.KeyDown();
    case Form1Event::MouseMove: return form.MouseMove();
    case Form1Event::Timer1: return form.Timer1Timer();
    case Form1Event::Timer2: return form.Timer2Timer();
    case Form1Event::Timer3: return form.Timer3Timer();
  }
}

void raise(Form2Events& form, Form2Event event) {
  switch (event) {
    case Form2Event::Load: return form.Load();
    case Form2Event::Command1Click: return form.Command1Click();
    case Form2Event::Command2Click: return form.Command2Click();
    case Form2Event::Command3Click: return form.Command3Click();
  }
}

}  // namespace velmora
