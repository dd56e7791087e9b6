// What tells one state of a file from another without reading it: whether
// it is there, its identity (device and inode), its size, and the times of
// its last modification and status change, to the nanosecond.
//
// Contract:
//  - of() looks at the path as stat() does, through links; it never opens
//    the file, so it cannot block whatever the path holds.
//  - Two fingerprints of one path that differ mean the file changed. Equal
//    ones mean it did not, provided the older of the two was taken once the
//    file had settled: file times come from a coarse clock, so a file
//    written twice within one of its ticks, keeping its size and inode,
//    shows the same times. settledAt() is false while the file's last
//    change lies less than `settle` before the moment given (or after it,
//    on a clock set back).
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <chrono>
#include <string>

namespace velmora {

struct FileFingerprint {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  static FileFingerprint of(const std::string& path);

  bool settledAt(timespec now, std::chrono::nanoseconds settle) const;

  friend bool operator==(const FileFingerprint& a, const FileFingerprint& b);
};

}  // namespace velmora
