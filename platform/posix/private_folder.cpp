/*
 * Judges a folder by its lstat status, and makes one level by level before judging it the same
 * way.
 */
#include "platform/posix/private_folder.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

FolderState folderState(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0)
    return errno == ENOENT ? FolderState::Missing : FolderState::Unreadable;
  if (!S_ISDIR(status.st_mode)) return FolderState::NotAFolder;
  if (status.st_uid != ::getuid()) return FolderState::OthersOwn;
  if (status.st_mode & (S_IWGRP | S_IWOTH)) return FolderState::OthersMayWrite;
  return FolderState::Private;
}

bool makePrivateFolder(const std::string& path) {
  if (path.empty() || path.front() != '/') return false;
  // A fresh account may not have the folders above it yet (~/.cache).
  for (std::size_t end = path.find('/', 1); ; end = path.find('/', end + 1)) {
    // Starting the search at 1 skips the root: /a/b gives /a, then, with no slash left, the whole
    // path.
    const std::string part = path.substr(0, end);
    // EEXIST also covers a file in the way; the next mkdir or the final folderState() then turns
    // the path down.
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (end == std::string::npos) break;
  }
  return folderState(path) == FolderState::Private;
}

}  // namespace velmora
