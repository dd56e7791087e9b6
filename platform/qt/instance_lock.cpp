#include "platform/qt/instance_lock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

QString InstanceLock::userRuntimeDir() {
  // Without XDG_RUNTIME_DIR Qt warns and falls back to a private folder of
  // its own; a second copy or a preview must end without a word, so the
  // warning is kept back.
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&,
                                                              const QString&) {});
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  qInstallMessageHandler(previous);
  return dir;
}

InstanceLock::InstanceLock(QString dir) : dir_(std::move(dir)) {}

InstanceLock::~InstanceLock() { release(); }

void InstanceLock::release() {
  if (fd_ < 0) return;
  // Closing the file lets go of the lock.
  ::close(fd_);
  fd_ = -1;
}

QString InstanceLock::filePath() const { return dir_ + QStringLiteral("/velmora.lock"); }

bool InstanceLock::anotherCopyRuns() {
  if (fd_ >= 0) return false;
  QDir().mkpath(dir_);
  const QByteArray path = QFile::encodeName(filePath());
  // Not through a link, and never waiting on a FIFO someone left there.
  const int fd = ::open(path.constData(),
                        O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held;
  }
  fd_ = fd;
  // The pid is for people who look; the lock holds without it.
  const std::string pid = std::to_string(::getpid()) + '\n';
  const bool noted = ::fchmod(fd, 0600) == 0 && ::ftruncate(fd, 0) == 0 &&
                     ::pwrite(fd, pid.data(), pid.size(), 0) == ssize_t(pid.size());
  static_cast<void>(noted);
  return false;
}

}  // namespace velmora
