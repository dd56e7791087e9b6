#include "platform/qt/instance_lock.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

namespace velmora {

QString InstanceLock::userRuntimeDir() {
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

InstanceLock::InstanceLock(QString dir) : dir_(std::move(dir)) {}

InstanceLock::~InstanceLock() = default;

QString InstanceLock::filePath() const { return dir_ + QStringLiteral("/velmora.lock"); }

void InstanceLock::release() { lock_.reset(); }

bool InstanceLock::anotherCopyRuns() {
  if (lock_ && lock_->isLocked()) return false;
  QDir().mkpath(dir_);
  lock_ = std::make_unique<QLockFile>(filePath());
  // Age never makes a lock stale: only a holder that no longer runs does.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) {
    QFile::setPermissions(filePath(), QFile::ReadOwner | QFile::WriteOwner);
    return false;
  }
  return lock_->error() == QLockFile::LockFailedError;
}

}  // namespace velmora
