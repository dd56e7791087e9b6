// X11Runtime::run with scripted forms, each in a process of its own (death
// tests) on the tests' own X server: what runs after Load, in which order
// events come, how the program ends, the one line an escaping error
// leaves, and how a signal ends it. And the clock tick at the real clock,
// not a faked one: each tick reads the second that has just begun, each
// second once. A coarse clock behind the precise one shows, just after a
// boundary, the second before; a faked clock reads the precise one and
// hides that.
#include "platform/x11/x11_runtime.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "scene/form1.h"

namespace velmora {
namespace {

// The runtime of the child process the case runs in.
X11Runtime* runtime = nullptr;
Runtime& rt() { return *runtime; }

// Every event noted, the whole list printed again each time, so the last
// line on standard error tells everything that ran.
struct Journal {
  std::string events;
  std::map<std::string, std::function<void()>> then;

  void on(const std::string& event) {
    events += event + " ";
    std::fprintf(stderr, "events: %s\n", events.c_str());
    if (auto action = then.find(event); action != then.end()) action->second();
  }
};

class SaverForm : public Form1Events {
 public:
  explicit SaverForm(Journal& j) : j_(j) {}
  void Load() override { j_.on("Load"); }
  void Activate() override { j_.on("Activate"); }
  void KeyDown() override { j_.on("KeyDown"); }
  void MouseMove() override { j_.on("MouseMove"); }
  void Timer1Timer() override { j_.on("Timer1"); }
  void Timer2Timer() override { j_.on("Timer2"); }
  void Timer3Timer() override { j_.on("Timer3"); }

 private:
  Journal& j_;
};

class NoDialog : public Form2Events {
 public:
  void Load() override {}
  void Command1Click() override {}
  void Command2Click() override {}
  void Command3Click() override {}
};

[[noreturn]] void runToTheEnd(Journal& journal, const char* mode = "/s") {
  char program[] = "velmora";
  std::string argument = mode;
  char* argv[] = {program, argument.data(), nullptr};
  X11Runtime made(2, argv);
  runtime = &made;
  SaverForm saver(journal);
  NoDialog dialog;
  const int status = rt().run(ProgramDescription{&saver, &dialog, Form1::timers()});
  std::fprintf(stderr, "run returned %d\n", status);
  std::fflush(stderr);
  std::_Exit(status);
}

TEST(X11RuntimeRun, EndingInLoadShowsNothingAndRunsNothingMore) {
  EXPECT_EXIT(
      {
        Journal j;
        j.then["Load"] = [] { rt().endProgram(); };
        runToTheEnd(j);
      },
      ::testing::ExitedWithCode(0), "events: Load \n$");
}

TEST(X11RuntimeRun, AfterLoadTheWindowIsShownAndActivated) {
  EXPECT_EXIT(
      {
        Journal j;
        j.then["Activate"] = [] {
          // 1024 x 768 at 96 dots an inch: 15 twips a pixel.
          if (rt().screenWidth() != 15360 || rt().screenHeight() != 11520)
            throw RuntimeError("the screen is " + std::to_string(rt().screenWidth()) + " x " +
                               std::to_string(rt().screenHeight()) + " twips");
          rt().drawPicture(rt().picture(Holder::Imag), 0, 0, 11556, 11556);
          CursorPoint at;
          at.x = at.y = -5;
          if (rt().getCursorPos(at) == 0 || at.x < 0 || at.y < 0) throw RuntimeError("no pointer");
          rt().endProgram();
        };
        runToTheEnd(j);
      },
      ::testing::ExitedWithCode(0), "events: Load Activate \n$");
}

TEST(X11RuntimeRun, TimersRaiseTheirEventsOnlyWhileEnabled) {
  EXPECT_EXIT(
      {
        Journal j;
        j.then["Activate"] = [] {
          if (rt().timerEnabled(TimerId::Timer1) != kTrue) throw RuntimeError("Timer1 is off");
          if (rt().timerEnabled(TimerId::Timer3) != kFalse) throw RuntimeError("Timer3 is on");
        };
        // Each timer hands over to the next: an event raised for the wrong
        // timer breaks the chain.
        j.then["Timer1"] = [] {
          if (rt().timerEnabled(TimerId::Timer2) == kFalse) rt().setTimerEnabled(TimerId::Timer2, kTrue);
        };
        j.then["Timer2"] = [] {
          if (rt().timerEnabled(TimerId::Timer2) != kTrue) throw RuntimeError("Timer2 is off");
          rt().setTimerEnabled(TimerId::Timer2, kFalse);
          rt().setTimerEnabled(TimerId::Timer3, kTrue);
        };
        j.then["Timer3"] = [] { rt().endProgram(); };
        runToTheEnd(j);
      },
      ::testing::ExitedWithCode(0), "events: Load Activate Timer1 Timer2 Timer3 \n$");
}

TEST(X11RuntimeRun, AnEscapingErrorIsOneLineAndStatusOne) {
  struct Case {
    const char* event;
    const char* reported;
  };
  const Case cases[] = {
      {"Load", "Form1 Load"},
      {"Activate", "Form1 Activate"},
      {"Timer1", "Form1 Timer1 Timer"},
  };
  for (const Case& c : cases) {
    const std::string line = std::string("\nvelmora: ") + c.reported +
                             " failed: overflow converting 40000 to a 16-bit integer\n$";
    EXPECT_EXIT(
        {
          Journal j;
          j.then[c.event] = [] {
            throw RuntimeError("overflow converting 40000 to a 16-bit integer");
          };
          runToTheEnd(j);
        },
        ::testing::ExitedWithCode(1), line)
        << c.event;
  }
}

// SIGTERM, SIGINT and SIGHUP sent to a child showing the saver end it by
// that same signal, as waitpid sees it, not with an exit status: a daemon
// that sent SIGTERM takes any status, even 0, for a crash.
TEST(X11RuntimeRun, EachSignalEndsTheSaverByItself) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      close(ready[0]);
      // A shell leaves SIGINT ignored for a command in the background.
      std::signal(SIGINT, SIG_IGN);
      Journal j;
      j.then["Activate"] = [&] { (void)!write(ready[1], "r", 1); };
      runToTheEnd(j);
    }
    close(ready[1]);
    pollfd p{ready[0], POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 10000), 1) << "the saver never showed";
    kill(child, signal);
    int status = 0;
    bool reaped = false;
    for (int i = 0; i < 500 && !reaped; ++i) {
      reaped = waitpid(child, &status, WNOHANG) == child;
      if (!reaped) poll(nullptr, 0, 10);
    }
    if (!reaped) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    close(ready[0]);
    EXPECT_TRUE(reaped) << strsignal(signal) << ": still running five seconds later";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
        << strsignal(signal) << ": ended " << (WIFEXITED(status) ? "with status " : "by signal ")
        << (WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
  }
}

// A handler that takes long (an Activate at a huge size) does not hold a
// signal back: the program ends by it at once, in the middle of the work.
TEST(X11RuntimeRun, ASignalEndsTheSaverInTheMiddleOfAHandler) {
  EXPECT_EXIT(
      {
        Journal j;
        j.then["Activate"] = [] {
          kill(getpid(), SIGTERM);
          // Ten seconds of work the signal must not wait for.
          for (int i = 0; i < 100; ++i) poll(nullptr, 0, 100);
          std::fprintf(stderr, "the handler ran to its end\n");
        };
        runToTheEnd(j);
      },
      ::testing::KilledBySignal(SIGTERM), "events: Load Activate \n$");
}

// --- Services that need no window ---------------------------------------------

// A runtime of the test's own process, made with these arguments.
class X11RuntimeServices : public ::testing::Test {
 protected:
  X11Runtime make(std::vector<std::string> arguments) {
    arguments_ = std::move(arguments);
    argv_.clear();
    for (std::string& argument : arguments_) argv_.push_back(argument.data());
    argv_.push_back(nullptr);
    return X11Runtime(int(arguments_.size()), argv_.data());
  }

 private:
  std::vector<std::string> arguments_;
  std::vector<char*> argv_;
};

std::vector<std::uint8_t> assetFile(const std::string& name) {
  std::FILE* file = std::fopen((std::string(VELMORA_ASSET_DIR) + "/" + name).c_str(), "rb");
  std::vector<std::uint8_t> bytes;
  if (!file) return bytes;
  for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(std::uint8_t(c));
  std::fclose(file);
  return bytes;
}

TEST_F(X11RuntimeServices, TheArgumentStringIsTheArgumentsAfterThePath) {
  EXPECT_EQ(make({"velmora", "/c", "99"}).commandLine(), "/c 99");
  EXPECT_EQ(make({"velmora"}).commandLine(), "");
}

TEST_F(X11RuntimeServices, SoundResourcesAreTheEmbeddedFilesUnchanged) {
  X11Runtime runtime = make({"velmora", "/s"});
  for (int number : {101, 102, 103}) {
    const SharedBytes image = runtime.loadResourceBytes(number, "CUSTOM");
    ASSERT_TRUE(image);
    EXPECT_EQ(*image, assetFile("sound_" + std::to_string(number) + ".wav")) << number;
    EXPECT_EQ(runtime.loadResourceBytes(number, "CUSTOM"), image) << "read once, kept";
  }
}

TEST_F(X11RuntimeServices, MissingPicturesAndResourcesAreErrors) {
  X11Runtime runtime = make({"velmora", "/s"});
  EXPECT_THROW(runtime.loadResourceBytes(104, "CUSTOM"), RuntimeError);
  EXPECT_THROW(runtime.loadResourceBytes(101, "WAVE"), RuntimeError);
  EXPECT_THROW(runtime.picture(Holder::Image4, 9), RuntimeError);
  EXPECT_THROW(runtime.picture(Holder::Image5, 4), RuntimeError);  // the head has no frame 4
  EXPECT_NO_THROW(runtime.picture(Holder::Image5, 5));
  EXPECT_THROW(runtime.drawPicture(runtime.picture(Holder::Imag), 0, 0), RuntimeError)
      << "drawn with no saver window";
  EXPECT_THROW(runtime.checkValue(1), RuntimeError) << "no dialog is open";
}

TEST_F(X11RuntimeServices, OnlySoundsInMemoryArePlayed) {
  X11Runtime runtime = make({"velmora", "/s"});
  const SharedBytes image = runtime.loadResourceBytes(101, "CUSTOM");
  EXPECT_EQ(runtime.sndPlaySound(image, kSndAsync | kSndNoDefault), 0);
  EXPECT_EQ(runtime.sndPlaySound(nullptr, kSndAsync | kSndMemory), 0);
}

// --- Settings --------------------------------------------------------------------

std::string settingsFileText() {
  const std::string path = std::string(std::getenv("XDG_CONFIG_HOME")) + "/velmora/velmora.ini";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  std::string text;
  if (!file) return "<none>";
  for (int c; (c = std::fgetc(file)) != EOF;) text += char(c);
  std::fclose(file);
  return text;
}

// The writes of one handler reach the file together as it ends: none of
// them is there while it runs, all of them after.
TEST(X11RuntimeSettings, AHandlersWritesReachTheFileTogetherAsItEnds) {
  EXPECT_EXIT(
      {
        Journal j;
        std::string during;
        j.then["Load"] = [&during] {
          for (const char* key : {"1", "2", "3", "4", "5"})
            rt().writeSetting("velmora", "settings", key, "0");
          if (rt().readSetting("velmora", "settings", "3", "1") != "0")
            throw RuntimeError("a held write does not read back");
          during = settingsFileText();
        };
        j.then["Activate"] = [&during] {
          const std::string after = settingsFileText();
          int stored = 0;
          for (const char* line : {"1=0\n", "2=0\n", "3=0\n", "4=0\n", "5=0\n"})
            stored += after.find(line) != std::string::npos;
          std::fprintf(stderr, "during: %s\n", during.find("=0") == std::string::npos ? "none" : "some");
          std::fprintf(stderr, "after: %d of 5\n", stored);
          std::fflush(stderr);
          std::_Exit(0);
        };
        runToTheEnd(j);
      },
      ::testing::ExitedWithCode(0), "during: none\nafter: 5 of 5\n$");
}

// --- The clock tick at the real clock ----------------------------------------

constexpr int kTicks = 6;

struct Sample {
  timespec precise;  // read by the test itself, just before the runtime
  DateTime sampled;
};

// The local time of the precise clock, worked out by the C library.
DateTime localTimeOf(const timespec& at) {
  std::tm local{};
  localtime_r(&at.tv_sec, &local);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string text(const DateTime& t) {
  char line[64];
  std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return line;
}

bool same(const DateTime& a, const DateTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute && a.second == b.second;
}

// What went wrong, one line a fault; empty when nothing did.
std::string faultsOf(const std::vector<Sample>& samples) {
  std::string faults;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const Sample& s = samples[i];
    const DateTime expected = localTimeOf(s.precise);
    if (!same(s.sampled, expected))
      faults += "tick " + std::to_string(i) + " at " + text(expected) + " and " +
                std::to_string(s.precise.tv_nsec / 1000000) + " ms read " + text(s.sampled) + "\n";
    if (i > 0 && s.precise.tv_sec != samples[i - 1].precise.tv_sec + 1)
      faults += "tick " + std::to_string(i) + " came " +
                std::to_string(s.precise.tv_sec - samples[i - 1].precise.tv_sec) +
                " s after the one before\n";
  }
  return faults;
}

TEST(X11RuntimeClock, EachTickReadsTheSecondThatHasJustBegun) {
  EXPECT_EXIT(
      {
        std::vector<Sample> samples;
        Journal j;
        j.then["Timer1"] = [&samples] {
          Sample sample{};
          clock_gettime(CLOCK_REALTIME, &sample.precise);
          sample.sampled = rt().currentTime();
          samples.push_back(sample);
          if (samples.size() < kTicks) return;
          const std::string faults = faultsOf(samples);
          std::fprintf(stderr, "%s",
                       faults.empty() ? "every tick read its own second\n" : faults.c_str());
          std::fflush(stderr);
          std::_Exit(faults.empty() ? 0 : 1);
        };
        runToTheEnd(j);
      },
      ::testing::ExitedWithCode(0), "\nevery tick read its own second\n$");
}

}  // namespace
}  // namespace velmora
