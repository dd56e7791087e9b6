// The clock tick at the real clock, not a faked one: every tick of Timer1
// samples the second that has just begun, each second once, none skipped.
// A coarse clock behind the precise one shows, just after a boundary, the
// second before; a faked clock reads the precise one and hides that.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scene/form1.h"
#include "qt_runtime_fixture.h"

namespace velmora {
namespace {

Runtime& rt() { return *testing::runtime; }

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

class TickingForm : public Form1Events {
 public:
  void Load() override {}
  void Activate() override {}
  void KeyDown() override {}
  void MouseMove() override {}
  void Timer1Timer() override {
    Sample sample{};
    clock_gettime(CLOCK_REALTIME, &sample.precise);
    sample.sampled = rt().currentTime();
    samples_.push_back(sample);
    if (samples_.size() < kTicks) return;
    const std::string faults = faultsOf(samples_);
    std::fprintf(stderr, "%s", faults.empty() ? "every tick read its own second\n" : faults.c_str());
    std::fflush(stderr);
    std::_Exit(faults.empty() ? 0 : 1);
  }
  void Timer2Timer() override {}
  void Timer3Timer() override {}

 private:
  std::vector<Sample> samples_;
};

class NoDialog : public Form2Events {
 public:
  void Load() override {}
  void Command1Click() override {}
  void Command2Click() override {}
  void Command3Click() override {}
};

TEST(QtRuntimeClock, EachTickReadsTheSecondThatHasJustBegun) {
  EXPECT_EXIT(
      {
        TickingForm saver;
        NoDialog dialog;
        rt().run(ProgramDescription{&saver, &dialog, Form1::timers()});
        std::fprintf(stderr, "the program ended before its ticks\n");
        std::_Exit(2);
      },
      ::testing::ExitedWithCode(0), "\nevery tick read its own second\n$");
}

}  // namespace
}  // namespace velmora
