// The instance lock against other processes: held by a running copy it
// stops the next one; left behind by a copy that ended or was killed, or
// found empty, damaged or in the way, it stops no one.
#include "platform/qt/instance_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace velmora {
namespace {

class InstanceLockTest : public ::testing::Test {
 protected:
  // Starts a holder that takes the lock and either waits or ends.
  void startHolder(const char* then) {
    holder_.start(QStringLiteral(VELMORA_LOCK_HOLDER), {dir_.path(), QString::fromLatin1(then)});
    ASSERT_TRUE(holder_.waitForStarted(5000));
    ASSERT_TRUE(holder_.waitForReadyRead(5000));
    ASSERT_EQ(holder_.readLine().trimmed(), "held");
  }

  void TearDown() override {
    if (holder_.state() != QProcess::NotRunning) {
      holder_.kill();
      holder_.waitForFinished(5000);
    }
  }

  QTemporaryDir dir_;
  QProcess holder_;
};

TEST_F(InstanceLockTest, AFreeLockIsTakenAndKeptPrivate) {
  InstanceLock lock(dir_.path());
  EXPECT_FALSE(lock.anotherCopyRuns());
  EXPECT_FALSE(lock.anotherCopyRuns()) << "asking again keeps the lock";
  struct stat status {};
  ASSERT_EQ(stat(lock.filePath().toLocal8Bit().constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(InstanceLockTest, ARunningHolderStopsTheNextCopy) {
  startHolder("wait");
  InstanceLock second(dir_.path());
  EXPECT_TRUE(second.anotherCopyRuns());
}

TEST_F(InstanceLockTest, ALockLeftBehindStopsNoOne) {
  struct Case {
    const char* how;
    bool kill;
  };
  for (const Case& c : {Case{"killed with SIGKILL", true}, Case{"ended without unlocking", false}}) {
    startHolder(c.kill ? "wait" : "exit");
    if (c.kill) ::kill(pid_t(holder_.processId()), SIGKILL);
    ASSERT_TRUE(holder_.waitForFinished(5000)) << c.how;
    ASSERT_TRUE(QFileInfo::exists(dir_.path() + "/velmora.lock")) << c.how << ": no lock was left";

    InstanceLock next(dir_.path());
    EXPECT_FALSE(next.anotherCopyRuns()) << c.how;
    // The new holder really holds it now.
    InstanceLock third(dir_.path());
    EXPECT_TRUE(third.anotherCopyRuns()) << c.how;
  }
}

TEST_F(InstanceLockTest, WhatLiesInTheLocksPlaceStopsNoOne) {
  const QString path = dir_.path() + "/velmora.lock";
  const auto putFile = [&](const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  struct Case {
    const char* what;
    std::function<void()> make;
    bool takenOver;  // else the lock cannot be had, and the copy runs anyway
  };
  const Case cases[] = {
      {"an empty file", [&] { putFile(""); }, true},
      {"garbage", [&] { putFile(QByteArray("\xff\x00zz\n\n-7\nvelmora\n", 14)); }, true},
      {"the pid of this very process", [&] { putFile(QByteArray::number(getpid()) + "\nvelmora\n"); },
       true},
      {"the pid of process 1", [&] { putFile("1\nvelmora\nhost\n"); }, true},
      {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(path)); }, false},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); }, false},
      {"a link", [&] { ASSERT_TRUE(QFile::link(dir_.path() + "/elsewhere", path)); }, false},
  };
  for (const Case& c : cases) {
    c.make();
    {
      InstanceLock first(dir_.path());
      EXPECT_FALSE(first.anotherCopyRuns()) << c.what;
      InstanceLock second(dir_.path());
      EXPECT_EQ(second.anotherCopyRuns(), c.takenOver) << c.what << ": the first copy "
                                                        << (c.takenOver ? "took" : "could take")
                                                        << " the lock";
    }
    QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
    QFile::remove(dir_.path() + "/elsewhere");
  }
}

}  // namespace
}  // namespace velmora
