// Takes the single-copy lock in the folder given, says "held" on standard
// output, then either waits to be killed ("wait") or ends at once without
// unlocking ("exit"), as the program does.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/posix/instance_lock.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  velmora::InstanceLock lock{std::string(argv[1])};
  if (lock.anotherCopyRuns()) return 1;
  std::puts("held");
  std::fflush(stdout);
  if (std::strcmp(argv[2], "exit") == 0) std::_Exit(0);
  for (;;) pause();
}
