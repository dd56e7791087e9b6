// How exactly the clock tick keeps to the seconds at the real clock: runs
// the runtime's timers for a number of seconds and counts the ticks that
// read another second than the precise clock's, the seconds read twice and
// those never read, with how far into its second each tick came.
//
// Usage: velmora_second_sampling [SECONDS]   (60 unless given)
// Shows a saver window on $DISPLAY (an Xvfb will do) for that long.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <vector>

#include "platform/x11/x11_runtime.h"
#include "scene/form1.h"

namespace velmora {
namespace {

struct Tally {
  long ticks = 0;
  long readAnotherSecond = 0;
  std::set<long> secondsRead;  // epoch seconds, as the runtime read them
  long readTwice = 0;
  std::vector<long> intoSecondUs;
};

class SamplingForm : public Form1Events {
 public:
  SamplingForm(Runtime& runtime, long seconds) : runtime_(runtime), seconds_(seconds) {}
  void Load() override {}
  void Activate() override {}
  void KeyDown() override {}
  void MouseMove() override {}
  void Timer2Timer() override {}
  void Timer3Timer() override {}

  void Timer1Timer() override {
    timespec precise{};
    clock_gettime(CLOCK_REALTIME, &precise);
    const DateTime read = runtime_.currentTime();
    std::tm local{};
    localtime_r(&precise.tv_sec, &local);
    // The runtime's reading as an epoch second, by how far its second
    // field lies from the precise clock's (well under half a minute).
    const long apart = ((read.second - local.tm_sec) % 60 + 90) % 60 - 30;
    const long shown = long(precise.tv_sec) + apart;
    ++tally_.ticks;
    if (shown != precise.tv_sec) ++tally_.readAnotherSecond;
    if (!tally_.secondsRead.insert(shown).second) ++tally_.readTwice;
    tally_.intoSecondUs.push_back(precise.tv_nsec / 1000);
    if (tally_.ticks >= seconds_) report();
  }

 private:
  [[noreturn]] void report() {
    const long first = *tally_.secondsRead.begin(), last = *tally_.secondsRead.rbegin();
    const long neverRead = (last - first + 1) - long(tally_.secondsRead.size());
    std::vector<long>& into = tally_.intoSecondUs;
    std::sort(into.begin(), into.end());
    std::printf("ticks %ld, read another second %ld, read twice %ld, never read %ld\n",
                tally_.ticks, tally_.readAnotherSecond, tally_.readTwice, neverRead);
    std::printf("into its second, us: min %ld, median %ld, 99th %ld, max %ld\n", into.front(),
                into[into.size() / 2], into[into.size() * 99 / 100], into.back());
    std::fflush(stdout);
    std::_Exit(0);
  }

  Runtime& runtime_;
  long seconds_;
  Tally tally_;
};

class NoDialog : public Form2Events {
 public:
  void Load() override {}
  void Command1Click() override {}
  void Command2Click() override {}
  void Command3Click() override {}
};

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  const long seconds = argc > 1 ? std::atol(argv[1]) : 60;
  if (seconds < 1) {
    std::fprintf(stderr, "usage: velmora_second_sampling [SECONDS]\n");
    return 2;
  }
  static char program[] = "velmora";
  static char saver[] = "/s";
  static char* arguments[] = {program, saver, nullptr};
  velmora::X11Runtime runtime(2, arguments);
  velmora::SamplingForm form(runtime, seconds);
  velmora::NoDialog dialog;
  return runtime.run(velmora::ProgramDescription{&form, &dialog, velmora::Form1::timers()});
}
