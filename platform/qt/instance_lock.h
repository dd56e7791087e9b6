// The lock that tells a second copy of the program that one already runs.
//
// A QLockFile named velmora.lock in the user's runtime folder, readable and
// writable by its owner only. The copy that takes it holds it until the
// process ends or it calls release(); a lock whose holder no longer runs
// (ended without releasing, or killed with SIGKILL) is stale and taken
// over at once by the next start.
#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace velmora {

class InstanceLock {
 public:
  // The user's runtime folder ($XDG_RUNTIME_DIR or Qt's fallback).
  static QString userRuntimeDir();

  explicit InstanceLock(QString dir = userRuntimeDir());
  ~InstanceLock();

  // True when another running copy holds the lock. Otherwise this copy
  // holds it from now on (and a second call keeps it). A lock that cannot
  // be made at all, for want of a writable folder, stops no one.
  bool anotherCopyRuns();

  // Lets go of the lock if this copy holds it.
  void release();

  QString filePath() const;

 private:
  QString dir_;
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace velmora
