// The events a runtime raises, by one name each: the window, the control
// where there is one, and the event ("Form1 Load", "Form1 Timer1 Timer",
// "Form2 Command1 Click"). The name is what an error line reports.
#pragma once

#include "platform/runtime.h"

namespace velmora {

enum class Form1Event { Load, Activate, KeyDown, MouseMove, Timer1, Timer2, Timer3 };
enum class Form2Event { Load, Command1Click, Command2Click, Command3Click };

const char* eventName(Form1Event event);
const char* eventName(Form2Event event);

// The Timer event of a timer.
Form1Event timerEvent(TimerId timer);

// Calls the event's handler.
void raise(Form1Events& form, Form1Event event);
void raise(Form2Events& form, Form2Event event);

}  // namespace velmora
