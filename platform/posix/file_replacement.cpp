/*
 * Replaces a file whole by filling a temporary beside it and renaming that over the target.
 * FileWriterLock makes the folders, waits for the lock and clears leftover temporaries; it is to
 * be held across replaceFile(), which takes no lock itself. Without it, another writer's cleanup
 * could delete the temporary being filled.
 */
#include "platform/posix/file_replacement.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/posix/file_descriptor.h"
#include "platform/posix/lock_file.h"

namespace velmora {
namespace {

constexpr std::string_view kTemporaryTail = "XXXXXX";

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The result lies in the target's own folder because rename() cannot cross file systems. /a/conf
// gives /a/.conf.lock, and /conf gives /.conf.lock, without a doubled slash.
std::string besideTarget(const std::string& target, std::string_view tail) {
  const std::string folder = folderOf(target);
  return (folder == "/" ? "" : folder) + "/." + nameOf(target) + "." + std::string(tail);
}

// A new user has no ~/.config yet. Only the missing folders are made, so
// nothing is asked of the folders above them; each is the user's alone,
// as the XDG rules ask of a configuration folder.
std::optional<WriteFailure> makeFolders(const std::string& folder) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) {
    if (errno != ENOENT) return failureOf(folder, errno);
    const std::string parent = folderOf(folder);
    // folderOf() gives "/" for "/" and "." for ".", which ends the recursion.
    if (parent != folder)
      if (auto failure = makeFolders(parent)) return failure;
    // Another process may make the folder in between; EEXIST is then accepted, and the stat()
    // below checks what is there.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return failureOf(folder, errno);
    if (::stat(folder.c_str(), &status) != 0) return failureOf(folder, errno);
  }
  if (!S_ISDIR(status.st_mode)) return WriteFailure{folder + " is not a folder"};
  return std::nullopt;
}

bool isTemporaryName(std::string_view name, std::string_view prefix) {
  // For conf the prefix is .conf. with both dots, so .conf.a1B2c3 matches, while .conf.lock has a
  // tail of four and the lock file is kept.
  if (name.size() != prefix.size() + kTemporaryTail.size() || name.substr(0, prefix.size()) != prefix)
    return false;
  const std::string_view tail = name.substr(prefix.size());
  return std::all_of(tail.begin(), tail.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

void removeLeftTemporaries(const std::string& target) {
  const std::string folder = folderOf(target);
  const std::string pattern = nameOf(temporaryPatternOf(target));
  const std::string_view prefix =
      std::string_view(pattern).substr(0, pattern.size() - kTemporaryTail.size());
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return;
  while (const dirent* entry = ::readdir(listing)) {
    if (!isTemporaryName(entry->d_name, prefix)) continue;
    const std::string path = folder + "/" + entry->d_name;
    struct stat status {};
    // lstat() does not follow links, so a link or folder with a fitting name is left alone.
    if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(listing);
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

// The new file as the old one was: its mode, and for root its owner.
bool takeOver(int fd, const struct stat& old) {
  // The owner goes first because changing it can clear the set-user-ID and set-group-ID bits,
  // which fchmod() then puts back.
  if (::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Fills the new file, closes it and puts it in the target's place; the
// errno of the step that failed, or 0.
int fillAndRename(FileDescriptor&& file, const std::string& temporary, const std::string& target,
                  std::string_view bytes, const struct stat* old) {
  if (!writeAll(file.get(), bytes)) return errno;
  if (old && !takeOver(file.get(), *old)) return errno;
  // The bytes must reach the disk before the rename, or a crash could leave the target's name on
  // an empty or partial file.
  if (::fsync(file.get()) != 0) return errno;
  if (!file.close()) return errno;
  if (::rename(temporary.c_str(), target.c_str()) != 0) return errno;
  return 0;
}

}  // namespace

std::string lockFileOf(const std::string& target) { return besideTarget(target, "lock"); }

std::string temporaryPatternOf(const std::string& target) {
  return besideTarget(target, kTemporaryTail);
}

FileWriterLock::FileWriterLock(const std::string& target) {
  if ((failure_ = makeFolders(folderOf(target)))) return;
  const std::string lockFile = lockFileOf(target);
  fd_ = openLockFile(lockFile);
  if (fd_ < 0) {
    // The user knows the folder, not the lock file made in it.
    failure_ = errno == EEXIST || errno == ELOOP ? WriteFailure{lockFile + " is not a regular file"}
                                                 : failureOf(folderOf(target), errno);
    return;
  }
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    failure_ = failureOf(lockFile, errno);
    return;
  }
  // This waits for the lock because another writer's temporary may be in use until then; after it,
  // those found are leftovers.
  removeLeftTemporaries(target);
}

FileWriterLock::~FileWriterLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<WriteFailure> replaceFile(const std::string& target, std::string_view bytes,
                                        const struct stat* old) {
  const std::string folder = folderOf(target);
  std::string temporary = temporaryPatternOf(target);
  // mkostemp() writes the name it chose over the X's in temporary, so the steps below use the real
  // one.
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return failureOf(folder, errno);
  // The error comes back as a value, so closing the descriptor and the unlink() below cannot
  // overwrite it through errno.
  if (const int error = fillAndRename(FileDescriptor(fd), temporary, target, bytes, old)) {
    ::unlink(temporary.c_str());
    return failureOf(folder, error);
  }
  // The rename itself reaches the disk with the folder.
  FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The new file is already in place, so a folder that cannot be opened or synced is not reported
  // as a failed write.
  if (directory.get() >= 0) ::fsync(directory.get());
  return std::nullopt;
}

}  // namespace velmora
