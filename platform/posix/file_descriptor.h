// An open file descriptor, closed when it goes out of scope; close() says
// whether closing worked, which tells whether written bytes were taken.
//
// Plain POSIX, no Qt.
#pragma once

#include <unistd.h>

namespace velmora {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

}  // namespace velmora
