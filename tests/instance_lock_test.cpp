// The single-copy lock against other processes: held by a running copy it
// stops the next one; let go by a copy that ended or was killed, it is
// taken at once, by a new copy or by the one it had stopped; found empty,
// damaged or in the way, it stops no one.
#include "platform/posix/instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tests/lock_test_folder.h"

namespace velmora {
namespace {

using testing::TestFolder;

// Another copy in a child process: it takes the lock in the folder, then
// holds it until it is killed, or until it is told to end, which it does
// without unlocking.
class Holder {
 public:
  explicit Holder(const std::string& folder) {
    int said[2], go[2];
    if (::pipe(said) != 0 || ::pipe(go) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(said[0]);
      ::close(go[1]);
      InstanceLock lock(folder);
      if (lock.anotherCopyRuns() || ::write(said[1], "h", 1) != 1) ::_exit(1);
      char byte;
      while (::read(go[0], &byte, 1) != 0) {
      }
      ::_exit(0);
    }
    ::close(said[1]);
    ::close(go[0]);
    go_ = go[1];
    pollfd reply{said[0], POLLIN, 0};
    char byte = 0;
    held_ = pid_ > 0 && ::poll(&reply, 1, 5000) == 1 && ::read(said[0], &byte, 1) == 1;
    ::close(said[0]);
  }
  ~Holder() {
    if (pid_ > 0 && !reaped_) kill();
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  bool held() const { return held_; }

  void kill() {
    ::kill(pid_, SIGKILL);
    reap();
  }

  void end() {
    ::close(go_);
    go_ = -1;
    reap();
  }

 private:
  void reap() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
    if (go_ >= 0) ::close(go_);
  }

  pid_t pid_ = -1;
  int go_ = -1;
  bool held_ = false;
  bool reaped_ = false;
};

class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(folder_.path().empty()) << "no test folder"; }

  TestFolder folder_;
};

TEST_F(InstanceLockTest, AFreeLockIsTakenAndKeptPrivate) {
  InstanceLock lock(folder_.path());
  EXPECT_FALSE(lock.anotherCopyRuns());
  EXPECT_FALSE(lock.anotherCopyRuns()) << "asking again keeps the lock";
  EXPECT_EQ(lock.filePath(), folder_ / "velmora.lock");
  EXPECT_EQ(testing::modeOf(lock.filePath()), 0600);
  Holder other(folder_.path());
  EXPECT_FALSE(other.held()) << "another process took the lock this copy holds";
}

TEST_F(InstanceLockTest, ARunningHolderStopsTheNextCopyEachTimeItAsks) {
  Holder holder(folder_.path());
  ASSERT_TRUE(holder.held());
  InstanceLock second(folder_.path());
  EXPECT_TRUE(second.anotherCopyRuns());
  EXPECT_TRUE(second.anotherCopyRuns()) << "asked again while the holder runs";
}

TEST_F(InstanceLockTest, ALockLetGoIsTakenAtOnce) {
  struct Case {
    const char* how;
    bool killed;           // else it ends without unlocking
    bool askerWasStopped;  // the copy the holder had stopped asks again, else a new one
  };
  const Case cases[] = {
      {"killed with SIGKILL, a new copy asks", true, false},
      {"killed with SIGKILL, the copy it stopped asks again", true, true},
      {"ended without unlocking, a new copy asks", false, false},
      {"ended without unlocking, the copy it stopped asks again", false, true},
  };
  for (const Case& c : cases) {
    InstanceLock stopped(folder_.path());
    {
      Holder holder(folder_.path());
      ASSERT_TRUE(holder.held()) << c.how;
      if (c.askerWasStopped) {
        ASSERT_TRUE(stopped.anotherCopyRuns()) << c.how;
      }
      c.killed ? holder.kill() : holder.end();
    }
    ASSERT_EQ(::access((folder_ / "velmora.lock").c_str(), F_OK), 0)
        << c.how << ": no lock file was left";

    InstanceLock fresh(folder_.path());
    InstanceLock& asker = c.askerWasStopped ? stopped : fresh;
    EXPECT_FALSE(asker.anotherCopyRuns()) << c.how << ": the lock was not taken at once";
    Holder next(folder_.path());
    EXPECT_FALSE(next.held()) << c.how << ": the lock taken over does not hold";
  }
}

std::string contentOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(InstanceLockTest, WhatLiesInTheLocksPlaceStopsNoOne) {
  static constexpr const char* kUntouched = "untouched\n";
  const std::string path = folder_ / "velmora.lock";
  const std::string elsewhere = folder_ / "elsewhere";
  const auto putFile = [&](const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  };
  struct Case {
    const char* what;
    std::function<void()> make;
    bool takenOver;  // else the lock cannot be had, and the copy runs anyway
  };
  const Case cases[] = {
      {"an empty file", [&] { putFile(""); }, true},
      {"garbage", [&] { putFile(std::string("\xff\x00zz\n\n-7\nvelmora\n", 14)); }, true},
      {"the pid of this very process",
       [&] { putFile(std::to_string(::getpid()) + "\nvelmora\n"); }, true},
      {"the pid of process 1", [&] { putFile("1\nvelmora\nhost\n"); }, true},
      {"a file others may read and write", [&] { putFile("");
                                                  ::chmod(path.c_str(), 0666); }, true},
      {"a folder", [&] { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); }, false},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, false},
      {"a link to a file", [&] { std::ofstream(elsewhere) << kUntouched;
                                 ASSERT_EQ(::symlink(elsewhere.c_str(), path.c_str()), 0); },
       false},
      {"a link to nothing", [&] { ASSERT_EQ(::symlink(elsewhere.c_str(), path.c_str()), 0); },
       false},
  };
  for (const Case& c : cases) {
    c.make();
    const bool madeElsewhere = ::access(elsewhere.c_str(), F_OK) == 0;
    {
      InstanceLock first(folder_.path());
      EXPECT_FALSE(first.anotherCopyRuns()) << c.what;
      InstanceLock second(folder_.path());
      EXPECT_EQ(second.anotherCopyRuns(), c.takenOver)
          << c.what << ": the first copy " << (c.takenOver ? "took" : "could take") << " the lock";
      if (c.takenOver) {
        EXPECT_EQ(testing::modeOf(path), 0600) << c.what;
      }
    }
    // A link is never followed: what it names is neither made nor written.
    if (madeElsewhere) {
      EXPECT_EQ(contentOf(elsewhere), kUntouched) << c.what;
    } else {
      EXPECT_NE(::access(elsewhere.c_str(), F_OK), 0) << c.what << ": the link's target was made";
    }
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    std::filesystem::remove_all(elsewhere, ignored);
  }
}

TEST(InstanceLockWithoutFolder, StopsNoOne) {
  InstanceLock lock(std::nullopt);
  EXPECT_TRUE(lock.filePath().empty());
  EXPECT_FALSE(lock.anotherCopyRuns());
  InstanceLock second(std::nullopt);
  EXPECT_FALSE(second.anotherCopyRuns()) << "two copies without a lock folder both run";
}

}  // namespace
}  // namespace velmora
