// Standard streams a launcher closed are opened on /dev/null before the
// program opens anything, so no file of the program lands on 0, 1 or 2;
// the streams it left open stay as they were. Each case runs in a child
// process of its own, whose descriptors it may close.
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace velmora {
namespace {

struct Case {
  const char* name;
  bool closed[3];
};

bool isNullDevice(int fd) {
  struct stat seen {}, null {};
  return fstat(fd, &seen) == 0 && stat("/dev/null", &null) == 0 && S_ISCHR(seen.st_mode) &&
         seen.st_rdev == null.st_rdev;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The child's checks; what failed, or empty.
std::string checkInChild(const Case& c, int pipeEnd) {
  // Every stream starts as the pipe's end, so one left open is told from
  // one opened anew.
  struct stat before[3];
  for (int fd = 0; fd < 3; ++fd) {
    dup2(pipeEnd, fd);
    fstat(fd, &before[fd]);
  }
  for (int fd = 0; fd < 3; ++fd)
    if (c.closed[fd]) close(fd);
  keepStandardStreamsOpen();
  std::string faults;
  for (int fd = 0; fd < 3; ++fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags == -1) {
      faults += "descriptor " + std::to_string(fd) + " is still closed; ";
      continue;
    }
    struct stat now {};
    fstat(fd, &now);
    if (!c.closed[fd] && !sameFile(now, before[fd]))
      faults += "descriptor " + std::to_string(fd) + " was open and was replaced; ";
    if (c.closed[fd] && !isNullDevice(fd))
      faults += "descriptor " + std::to_string(fd) + " is not /dev/null; ";
    const int access = flags & O_ACCMODE;
    if (c.closed[fd] && fd == 0 && access != O_RDONLY && access != O_RDWR)
      faults += "standard input cannot be read; ";
    if (c.closed[fd] && fd > 0 && access != O_WRONLY && access != O_RDWR)
      faults += "descriptor " + std::to_string(fd) + " cannot be written; ";
  }
  // What the program opens next takes a number of its own.
  const int next = dup(pipeEnd);
  if (next < 3) faults += "the next file opened took descriptor " + std::to_string(next) + "; ";
  return faults;
}

TEST(StandardStreams, ClosedOnesAreOpenedOnTheNullDeviceAndOpenOnesKept) {
  const Case cases[] = {
      {"input", {true, false, false}},
      {"output", {false, true, false}},
      {"error", {false, false, true}},
      {"output and error", {false, true, true}},
      {"all three", {true, true, true}},
      {"none", {false, false, false}},
  };
  for (const Case& c : cases) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      close(report[0]);
      const std::string faults = checkInChild(c, report[1]);
      if (!faults.empty()) (void)!write(report[1], faults.data(), faults.size());
      _exit(faults.empty() ? 0 : 1);
    }
    close(report[1]);
    std::string faults;
    char chunk[256];
    for (ssize_t n; (n = read(report[0], chunk, sizeof chunk)) > 0;) faults.append(chunk, n);
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << " closed: " << faults;
  }
}

}  // namespace
}  // namespace velmora
