// The lock that tells a second copy of the program that one already runs.
//
// An advisory lock (flock) on velmora.lock in the user's lock folder
// (lock_folder.h), a file readable and writable by its owner only, opened
// without following a link. The copy that takes it holds it until the
// process ends or it calls release(); the system lets go of the lock of a
// process that ended however it ended, SIGKILL included, at once. So
// only a running copy stops the next one: the file's content (the
// holder's pid, for people) is never trusted, and an empty file, garbage
// or a pid of another process is simply taken over.
//
// Asking never waits. A copy that was told another one runs may ask
// again at any time, and takes the lock if the holder has gone since:
// hack copies that do not hold it ask again only when they are about to
// play a sound, so that one of them takes over the sounds of a holder
// that was killed, at no cost while nothing plays.
//
// A lock that cannot be taken at all (no private lock folder, a folder or
// a link in the file's place) stops no one: better two savers than none.
//
// Plain POSIX, no Qt.
#pragma once

#include <optional>
#include <string>

#include "platform/posix/lock_folder.h"

namespace velmora {

class InstanceLock {
 public:
  // The lock in that folder; with nullopt there is no lock to take.
  explicit InstanceLock(std::optional<std::string> folder = userLockFolder());
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when another running copy holds the lock. Otherwise this copy
  // holds it from now on, or no lock can be had (and a second call keeps
  // a lock held).
  bool anotherCopyRuns();

  // Lets go of the lock if this copy holds it.
  void release();

  // The lock file's path; empty when there is no lock folder.
  std::string filePath() const;

 private:
  std::optional<std::string> folder_;
  int fd_ = -1;
};

}  // namespace velmora
