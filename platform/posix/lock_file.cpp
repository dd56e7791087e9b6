/*
 * Opens the file first and judges it through the descriptor, so the file checked is the very one
 * returned.
 */
#include "platform/posix/lock_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

int openLockFile(const std::string& path) {
  const int fd =
      ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    // Set after close(), which may change errno itself.
    errno = EEXIST;
    return -1;
  }
  return fd;
}

}  // namespace velmora
