#include "platform/posix/instance_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/lock_file.h"

namespace velmora {
namespace {

// The pid is for people who look; the lock holds without it.
void notePid(int fd) {
  const std::string pid = std::to_string(::getpid()) + '\n';
  const bool noted = ::fchmod(fd, 0600) == 0 && ::ftruncate(fd, 0) == 0 &&
                     ::pwrite(fd, pid.data(), pid.size(), 0) == ssize_t(pid.size());
  static_cast<void>(noted);
}

}  // namespace

InstanceLock::InstanceLock(std::optional<std::string> folder) : folder_(std::move(folder)) {}

InstanceLock::~InstanceLock() { release(); }

void InstanceLock::release() {
  if (fd_ < 0) return;
  // Closing the file lets go of the lock.
  ::close(fd_);
  fd_ = -1;
}

std::string InstanceLock::filePath() const {
  return folder_ ? *folder_ + "/velmora.lock" : std::string();
}

bool InstanceLock::anotherCopyRuns() {
  if (fd_ >= 0 || !folder_) return false;
  const int fd = openLockFile(filePath());
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held;
  }
  fd_ = fd;
  notePid(fd);
  return false;
}

}  // namespace velmora
