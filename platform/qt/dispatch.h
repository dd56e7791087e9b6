// Runs one event handler of ours on the Qt runtime.
//
// An error that escapes a handler stops it there: it is reported in one
// line on standard error, naming the event and what failed, and the
// program ends with status 1 before any further event of ours runs.
// ProgramEnded (thrown by endProgram) ends the program with its status.
#pragma once

#include <functional>

namespace velmora {

void runHandler(const char* event, const std::function<void()>& handler);

// Ends the process at once with the status given; no further event of ours
// runs. The settings store writes through on every change, so nothing is
// lost here.
[[noreturn]] void endProcess(int status);

// Tests of Qt widgets replace the end of the process with an action of
// their own (recording the status, closing a dialog). Pass an empty
// function to restore the real end.
void setProgramEndAction(std::function<void(int status)> action);

}  // namespace velmora
