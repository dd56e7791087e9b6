// SIGTERM, SIGINT and SIGHUP sent to a child of the test: the clean-up
// runs on the event loop, and then the child ends by that same signal, as
// waitpid sees it, not with an exit status: a daemon that sent SIGTERM
// takes any status, even 0, for a crash. Once with endOnSignals alone, and
// once with the whole runtime showing the saver on the offscreen platform.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/qt/end_on_signals.h"
#include "platform/qt/qt_runtime.h"
#include "scene/form1.h"

namespace velmora {
namespace {

// What became of a child sent a signal.
struct Ended {
  bool ready = false;      // it said it was ready for the signal
  int cleanedUp = 0;       // the signal its clean-up was called with, 0 if none
  bool reaped = false;     // it ended within the wait
  int status = 0;          // as waitpid gave it
};

std::string describe(const Ended& e) {
  const std::string before = e.ready ? "" : "the child never got ready for the signal; ";
  if (!e.reaped) return before + "the child still ran five seconds later";
  if (WIFEXITED(e.status))
    return before + "the child ended with exit status " + std::to_string(WEXITSTATUS(e.status));
  if (WIFSIGNALED(e.status)) return before + "the child ended by " + strsignal(WTERMSIG(e.status));
  return before + "the child ended otherwise";
}

bool endedBy(const Ended& e, int signal) {
  return e.reaped && WIFSIGNALED(e.status) && WTERMSIG(e.status) == signal;
}

bool readable(int fd, int milliseconds) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, milliseconds) == 1;
}

// Runs child in a process of its own, with a pipe to write a byte into:
// first once it is ready for the signal, then, from its clean-up, the
// signal's number. Sends it the signal and waits up to five seconds.
Ended signalled(int signal, const std::function<void(int pipe)>& child) {
  Ended ended;
  int pipe[2];
  if (::pipe(pipe) != 0) {
    ADD_FAILURE() << "no pipe";
    return ended;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    ADD_FAILURE() << "no child: " << std::strerror(errno);
    return ended;
  }
  if (pid == 0) {
    ::close(pipe[0]);
    child(pipe[1]);
    std::_Exit(99);  // the child's loop ended without the signal
  }
  ::close(pipe[1]);
  unsigned char byte = 0;
  ended.ready = readable(pipe[0], 10000) && ::read(pipe[0], &byte, 1) == 1;
  if (ended.ready) ::kill(pid, signal);
  for (int i = 0; i < 500; ++i) {
    const pid_t done = ::waitpid(pid, &ended.status, WNOHANG);
    if (done == pid) {
      ended.reaped = true;
      break;
    }
    const timespec hundredth{0, 10'000'000};
    ::nanosleep(&hundredth, nullptr);
  }
  if (!ended.reaped) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  if (readable(pipe[0], 0) && ::read(pipe[0], &byte, 1) == 1) ended.cleanedUp = byte;
  ::close(pipe[0]);
  return ended;
}

void say(int pipe, int value) {
  const auto byte = static_cast<unsigned char>(value);
  (void)!::write(pipe, &byte, 1);
}

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

TEST(EndOnSignals, EachSignalRunsTheCleanUpAndThenEndsTheProcessByIt) {
  for (const int signal : kSignals) {
    SCOPED_TRACE(strsignal(signal));
    const Ended ended = signalled(signal, [](int pipe) {
      int argc = 1;
      char name[] = "qt_end_on_signals_test";
      char* argv[] = {name, nullptr};
      QCoreApplication application(argc, argv);
      endOnSignals([pipe](int caught) {
        say(pipe, caught);
        endBySignal(caught);
      });
      QTimer::singleShot(0, [pipe] { say(pipe, 1); });
      application.exec();
    });
    EXPECT_TRUE(endedBy(ended, signal)) << describe(ended);
    EXPECT_EQ(ended.cleanedUp, signal) << "the clean-up was not called with the signal";
  }
}

// A saver window whose activation says the runtime is up and running.
class ReadySaver : public Form1Events {
 public:
  explicit ReadySaver(int pipe) : pipe_(pipe) {}
  void Load() override {}
  void Activate() override {
    if (!said_) say(pipe_, 1);
    said_ = true;
  }
  void KeyDown() override {}
  void MouseMove() override {}
  void Timer1Timer() override {}
  void Timer2Timer() override {}
  void Timer3Timer() override {}

 private:
  int pipe_;
  bool said_ = false;
};

TEST(EndOnSignals, TheRuntimeShowingTheSaverEndsByEachSignal) {
  // The single-copy lock and any settings go into a folder of the test's
  // own.
  const char* temporary = std::getenv("TMPDIR");
  std::string folder = std::string(temporary && *temporary ? temporary : "/tmp") +
                       "/velmora-end-on-signals.XXXXXX";
  ASSERT_TRUE(::mkdtemp(folder.data())) << folder;
  ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  for (const int signal : kSignals) {
    SCOPED_TRACE(strsignal(signal));
    const Ended ended = signalled(signal, [](int pipe) {
      int argc = 2;
      char name[] = "velmora";
      char mode[] = "/s";
      char* argv[] = {name, mode, nullptr};
      QtRuntime runtime(argc, argv);
      ReadySaver saver(pipe);
      runtime.run(ProgramDescription{&saver, nullptr, Form1::timers()});
    });
    EXPECT_TRUE(endedBy(ended, signal)) << describe(ended);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace velmora
