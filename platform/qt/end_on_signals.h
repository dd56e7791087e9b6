// SIGTERM, SIGINT and SIGHUP as an event of the Qt event loop.
//
// A daemon ends its hack with SIGTERM, a terminal with SIGINT or SIGHUP;
// left to their default action they kill the program with the lock file
// and the sound server's stream still open. Instead the signal handler
// only writes the signal's number into a socket pair, and the event loop,
// at its next turn, calls the function given with it: nothing but that
// write happens inside the handler itself.
//
// Call once, from the GUI thread, after the application object exists.
#pragma once

#include <functional>

namespace velmora {

void endOnSignals(std::function<void(int signal)> end);

// Ends the process by the signal that asked it to end, with the signal's
// default action, once the clean-up is done: whoever started the program
// sees it ended by that signal, as it asked. The daemon takes any exit
// status from a hack it has sent SIGTERM, even 0, for a crash, and would
// start the hack again.
[[noreturn]] void endBySignal(int signal);

}  // namespace velmora
