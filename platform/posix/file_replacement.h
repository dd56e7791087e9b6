// Replacing a file whole, one writer at a time.
//
// Whoever reads the file, and whatever becomes of a writer (killed at any
// moment), finds the old bytes or the new ones, never a mixture; writers
// that each read, change and replace it while holding its lock never mix
// their changes either.
//
// Contract:
//  - FileWriterLock(target) makes the target's folder and each missing one
//    above it (mode 0700), then takes the lock of the target: an flock on
//    ".NAME.lock" beside it, NAME being the target's file name, a regular
//    file of mode 0600 opened without following a link and without waiting
//    on a FIFO. It waits while another writer holds that lock. Holding it,
//    it removes what killed writers left beside the target, the regular
//    files named ".NAME." and six letters or digits: no writer can be at
//    work on one, as only a writer that holds the lock makes them.
//    failure() says why the lock could not be had; nothing was removed
//    then. The lock is let go with the object (or with the process).
//  - replaceFile() writes the bytes to such a file beside the target, gives
//    it the old file's mode (and, run by root, the old file's owner, so
//    that the user keeps their own file), makes it reach the disk and
//    renames it over the target; the folder then reaches the disk too. On
//    failure that file is removed again and the target is as it was.
//  - The lock file stays: removed, it could be locked by a writer that
//    opened it just before, while the next one locked a new file.
//
// Plain POSIX, no Qt.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/posix/write_failure.h"

namespace velmora {

class FileWriterLock {
 public:
  explicit FileWriterLock(const std::string& target);
  ~FileWriterLock();
  FileWriterLock(const FileWriterLock&) = delete;
  FileWriterLock& operator=(const FileWriterLock&) = delete;

  const std::optional<WriteFailure>& failure() const { return failure_; }

 private:
  int fd_ = -1;
  std::optional<WriteFailure> failure_;
};

// old: the status of the file being replaced; null when there is none yet.
std::optional<WriteFailure> replaceFile(const std::string& target, std::string_view bytes,
                                        const struct stat* old);

// The lock file's and the temporary files' names beside target.
std::string lockFileOf(const std::string& target);
std::string temporaryPatternOf(const std::string& target);  // ends in XXXXXX

}  // namespace velmora
