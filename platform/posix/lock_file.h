// Opens (making it if need be, mode 0600) the file whose flock is a lock:
// never through a symbolic link, never waiting on a FIFO someone left at
// its name, and not handed on to a program started later. Returns the
// descriptor, or -1 with errno set (EEXIST when something other than a
// plain file has the name).
#pragma once

#include <string>

namespace velmora {

int openLockFile(const std::string& path);

}  // namespace velmora
