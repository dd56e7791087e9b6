#include "platform/qt/settings_store.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "platform/qt/ini_text.h"

namespace velmora {
namespace {

QString text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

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
// nothing yet, the regular file a link at it leads to; nothing for any
// other kind of file.
std::optional<std::string> writeTarget(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0)
    return errno == ENOENT ? std::optional<std::string>(path) : std::nullopt;
  if (S_ISREG(status.st_mode)) return path;
  if (!S_ISLNK(status.st_mode)) return std::nullopt;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return std::nullopt;
  std::string target(resolved);
  std::free(resolved);
  if (!isRegularFile(target)) return std::nullopt;
  return target;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Puts the bytes in place of the file at target in one rename, with the
// mode and owner the old file had.
bool replaceFile(const std::string& target, std::string_view bytes,
                 const std::optional<struct stat>& old) {
  const std::string folder = folderOf(target);
  std::string temporary = target + ".XXXXXX";
  FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) return false;
  bool written = writeAll(file.get(), bytes);
  if (old) {
    // Root writing a user's file gives it back to the user.
    written = written && (::geteuid() != 0 || ::fchown(file.get(), old->st_uid, old->st_gid) == 0);
    written = written && ::fchmod(file.get(), old->st_mode & 07777) == 0;
  }
  written = written && ::fsync(file.get()) == 0;
  written = file.close() && written;
  if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) ::fsync(directory.get());
  return true;
}

}  // namespace

QString SettingsStore::userConfigDir() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

SettingsStore::SettingsStore(QString configDir, std::chrono::nanoseconds settle)
    : configDir_(std::move(configDir)), settle_(settle) {}

QString SettingsStore::filePath(std::string_view application) const {
  const QString name = text(application);
  return configDir_ + QLatin1Char('/') + name + QLatin1Char('/') + name + QStringLiteral(".ini");
}

const std::string& SettingsStore::fileName(std::string_view application) const {
  if (fileName_.empty() || application_ != application) {
    fileName_ = QFile::encodeName(filePath(application)).toStdString();
    application_ = std::string(application);
  }
  return fileName_;
}

std::string SettingsStore::read(std::string_view application, std::string_view section,
                                std::string_view key, std::string_view defaultValue) const {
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

void SettingsStore::write(std::string_view application, std::string_view section,
                          std::string_view key, std::string_view value) {
  parsed_.held = false;
  const auto target = writeTarget(fileName(application));
  if (!target) return;

  std::optional<struct stat> old;
  std::string oldBytes;
  if (struct stat status {}; ::stat(target->c_str(), &status) == 0) {
    // Keys that cannot be read would be lost, and a file the user made
    // read-only stays as it is.
    const auto bytes = regularFileBytes(*target);
    if (!bytes || ::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0) return;
    old = status;
    oldBytes = *bytes;
  } else {
    QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(folderOf(*target))));
  }

  IniText ini = IniText::parse(oldBytes);
  ini.set(section, key, value);
  replaceFile(*target, ini.text(), old);
}

}  // namespace velmora
