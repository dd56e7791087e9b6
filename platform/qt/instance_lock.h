// The lock that tells a second copy of the program that one already runs.
//
// An advisory lock (flock) on velmora.lock in the user's runtime folder,
// a file readable and writable by its owner only. The copy that takes it
// holds it until the process ends or it calls release(); the system lets
// go of the lock of a process that ended however it ended, SIGKILL
// included. So only a running copy stops the next one: the
// file's content (the holder's pid, for people) is never trusted, and an
// empty file, garbage or a pid of another process is simply taken over.
// A lock that cannot be taken at all (a folder or a link in the file's
// place, no writable folder) stops no one: better two savers than none.
#pragma once

#include <QString>

namespace velmora {

class InstanceLock {
 public:
  // The user's runtime folder ($XDG_RUNTIME_DIR or Qt's fallback).
  static QString userRuntimeDir();

  explicit InstanceLock(QString dir = userRuntimeDir());
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when another running copy holds the lock. Otherwise this copy
  // holds it from now on (and a second call keeps it).
  bool anotherCopyRuns();

  // Lets go of the lock if this copy holds it.
  void release();

  QString filePath() const;

 private:
  QString dir_;
  int fd_ = -1;
};

}  // namespace velmora
