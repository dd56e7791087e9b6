// Launchers such as screen lockers may start the program with its standard
// input, output or error closed. The next file the process opens would
// then take that number: a lock file on 1, the X connection on 2, and the
// first warning written to "standard error" goes into the X protocol
// stream, which hangs the connection for good.
//
// Contract: every one of descriptors 0, 1 and 2 that is closed is opened
// on /dev/null (input for 0, output for 1 and 2); open ones are left as
// they are. Call it first in main, before anything opens a file.
#pragma once

namespace velmora {

void keepStandardStreamsOpen();

}  // namespace velmora
