// Runs one event handler of ours inside a window or dialog procedure.
//
// Nothing is ever thrown through a system callback: an error that escapes
// a handler stops it there, is reported in one line naming the event and
// what failed (on standard error, and in a message box when the process
// has no standard error, as on Windows itself), and the program ends with
// status 1 before any further event of ours runs. ProgramEnded (thrown by
// endProgram) ends the program with its status.
#pragma once

#include <functional>

namespace velmora::win32 {

void runHandler(const char* event, const std::function<void()>& handler);

// Ends the process at once with the status given; no destructor and no
// further message of ours runs. The registry writes through, so nothing is
// lost here.
[[noreturn]] void endProcess(int status);

}  // namespace velmora::win32
