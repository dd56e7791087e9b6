/*
 * Takes a snapshot of a path's stat() data, which can be compared field by field with another or
 * have its age weighed against a clock reading.
 */
#include "platform/posix/file_fingerprint.h"

#include <algorithm>

namespace velmora {
namespace {

std::chrono::nanoseconds sinceEpoch(const timespec& t) {
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

bool same(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

FileFingerprint FileFingerprint::of(const std::string& path) {
  struct stat status {};
  // Any failure of stat(), a denied folder as much as a missing file, gives the fingerprint of a
  // file that is not there.
  if (::stat(path.c_str(), &status) != 0) return FileFingerprint{};
  return FileFingerprint{true, status.st_dev, status.st_ino, status.st_size, status.st_mtim,
                         status.st_ctim};
}

bool FileFingerprint::settledAt(timespec now, std::chrono::nanoseconds settle) const {
  if (!exists) return true;
  const auto lastChange = std::max(sinceEpoch(modified), sinceEpoch(changed));
  const auto age = sinceEpoch(now) - lastChange;
  // A change 3 ms ahead of now gives an age of -3 ms, which fails any settle time of zero or more.
  return age >= settle;
}

bool operator==(const FileFingerprint& a, const FileFingerprint& b) {
  return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
         same(a.modified, b.modified) && same(a.changed, b.changed);
}

}  // namespace velmora
