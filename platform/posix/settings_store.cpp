#include "platform/posix/settings_store.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "platform/posix/file_descriptor.h"
#include "platform/posix/file_replacement.h"
#include "platform/posix/ini_text.h"

namespace velmora {
namespace {

bool isRegularFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The bytes of a regular file (through a link, too). Nothing else is
// opened at all, as opening a FIFO would wait for a writer and opening a
// device may act on it; should the path change kind in between, the
// non-blocking open and the second look catch it.
std::optional<std::string> regularFileBytes(const std::string& path) {
  if (!isRegularFile(path)) return std::nullopt;
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat status {};
  if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
    return std::nullopt;
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n == 0) return bytes;
    if (n > 0) {
      bytes.append(buffer, std::size_t(n));
    } else if (errno != EINTR) {
      return std::nullopt;
    }
  }
}

// Where a write lands: the path itself when it holds a regular file or
// nothing yet, the regular file a link at it leads to; for any other kind
// of file, why nothing is written there.
struct WriteTarget {
  std::string path;
  std::optional<WriteFailure> failure;
};

WriteTarget writeTarget(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0)
    return errno == ENOENT || errno == ENOTDIR ? WriteTarget{path, {}}
                                               : WriteTarget{path, failureOf(path, errno)};
  if (S_ISREG(status.st_mode)) return {path, {}};
  const WriteTarget notAFile{path, WriteFailure{path + " is not a regular file"}};
  if (!S_ISLNK(status.st_mode)) return notAFile;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return {path, WriteFailure{path + " is a link to nothing"}};
  std::string target(resolved);
  std::free(resolved);
  if (!isRegularFile(target)) return notAFile;
  return {target, {}};
}

// The text already there, which the write keeps but for the keys it sets,
// and the file's status; nothing when there is no file yet.
struct OldFile {
  std::string bytes;
  std::optional<struct stat> status;
};

std::optional<WriteFailure> readOldFile(const std::string& target, OldFile& old) {
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) return std::nullopt;
  // Keys that cannot be read would be lost, and a file the user made
  // read-only stays as it is.
  const auto bytes = regularFileBytes(target);
  if (!bytes) return WriteFailure{target + " cannot be read"};
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    return WriteFailure{target + " is read-only"};
  old = OldFile{*bytes, status};
  return std::nullopt;
}

}  // namespace

SettingsStore::SettingsStore(std::optional<std::string> configFolder,
                             std::chrono::nanoseconds settle)
    : configFolder_(std::move(configFolder)), settle_(settle) {}

std::string SettingsStore::filePath(std::string_view application) const {
  if (!configFolder_) return std::string();
  const std::string name(application);
  return *configFolder_ + '/' + name + '/' + name + ".ini";
}

const std::string& SettingsStore::fileName(std::string_view application) const {
  if (fileName_.empty() || application_ != application) {
    fileName_ = filePath(application);
    application_ = std::string(application);
  }
  return fileName_;
}

std::string SettingsStore::read(std::string_view application, std::string_view section,
                                std::string_view key, std::string_view defaultValue) const {
  if (!configFolder_) return std::string(defaultValue);
  const std::string& file = fileName(application);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Taken before the file is read: a change after it shows in the next one.
  const FileFingerprint fingerprint = FileFingerprint::of(file);
  if (!parsed_.held || parsed_.file != file || !(parsed_.fingerprint == fingerprint)) {
    const auto bytes = regularFileBytes(file);
    parsed_ = Parsed{fingerprint.settledAt(now, settle_), file, fingerprint,
                     bytes ? std::optional<IniText>(IniText::parse(*bytes)) : std::nullopt};
  }
  if (!parsed_.text) return std::string(defaultValue);
  return parsed_.text->find(section, key).value_or(std::string(defaultValue));
}

std::optional<WriteFailure> SettingsStore::write(std::string_view application,
                                                 const std::vector<SettingText>& texts) {
  parsed_.held = false;
  if (!configFolder_) return WriteFailure{"HOME names no folder to keep them in"};
  const WriteTarget target = writeTarget(fileName(application));
  if (target.failure) return target.failure;

  const FileWriterLock lock(target.path);
  if (lock.failure()) return lock.failure();
  OldFile old;
  if (auto failure = readOldFile(target.path, old)) return failure;
  IniText ini = IniText::parse(old.bytes);
  for (const SettingText& text : texts) ini.set(text.section, text.key, text.value);
  return replaceFile(target.path, ini.text(), old.status ? &*old.status : nullptr);
}

}  // namespace velmora
