// SIGTERM, SIGINT and SIGHUP as an event of the Qt event loop.
//
// A daemon ends its hack with SIGTERM, a terminal with SIGINT or SIGHUP;
// left to their default action they kill the program with the lock file
// and the sound server's stream still open. Instead the signal handler
// only writes a byte into a socket pair, and the event loop, at its next
// turn, calls the function given: nothing but that write happens inside
// the handler itself.
//
// Call once, from the GUI thread, after the application object exists.
#pragma once

#include <functional>

namespace velmora {

void endOnSignals(std::function<void()> end);

}  // namespace velmora
