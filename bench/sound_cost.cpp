// What the sound player costs a program that plays the saver's sounds
// through the sound module, loaded at the first sound as the saver loads it
// (platform/sound/sound_loader.h):
//   - wake-ups a second (context switches of every thread, from
//     /proc/PID/task/*/status) before the first sound, while the half-hour
//     chime plays, at rest after it, through the twelve strokes of an hour
//     one a second, and at rest after them; apart, those of the threads the
//     player brought (all but the main one);
//   - resident memory before the first sound and at rest with the module
//     loaded.
//
//   velmora_sound_cost [--rest SECONDS] ASSET_DIR
//
// ASSET_DIR holds the sounds (the source tree's assets/). The requests are
// made by a child process that sleeps until each is due, so its main thread
// wakes once a request and never otherwise; this process samples the child
// once a second. The sound server is whatever libpulse finds:
// bench/sound_cost.sh runs this with a private PulseAudio server and with
// none. Built beside the module, where the loader looks for it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "assets/asset_table.h"
#include "bench/thread_switches.h"
#include "platform/sound/sound_loader.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;
using bench::ProcessSample;

struct Request {
  double at;  // seconds from the start
  int sound;  // resource number
};

struct Phase {
  const char* name;
  int from;  // whole seconds from the start
  int to;
};

struct Schedule {
  std::vector<Request> requests;
  std::vector<Phase> phases;
  int seconds = 0;
};

// Requests fall a quarter second into a second, so that each one's
// wake-ups are sampled in the second it was made.
Schedule makeSchedule(int rest) {
  Schedule s;
  // A sound counts as drained up to some 2 s after its end (the null sink's
  // latency at rest): each phase with a sound runs that much longer.
  const int chime = 5;
  const int strokes = chime + 5 + rest;
  const int afterStrokes = strokes + 14;
  s.requests.push_back({chime + 0.25, 102});
  for (int k = 0; k < 12; ++k) s.requests.push_back({strokes + k + 0.25, 101});
  s.phases = {{"before the first sound", 0, chime},
              {"the half-hour chime playing", chime, chime + 5},
              {"at rest with the module loaded", chime + 5, strokes},
              {"twelve strokes, one a second", strokes, afterStrokes},
              {"at rest after the strokes", afterStrokes, afterStrokes + rest}};
  s.seconds = afterStrokes + rest;
  return s;
}

SharedBytes readSound(const std::string& folder, int number) {
  const std::string text = bench::readFile(folder + "/" + std::string(assets::findSound(number)->file));
  if (text.empty()) return nullptr;
  return std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
}

[[noreturn]] void makeRequests(const Schedule& schedule, Clock::time_point start,
                               const std::vector<SharedBytes>& images) {
  SoundLoader player;
  for (std::size_t i = 0; i < schedule.requests.size(); ++i) {
    const Request& request = schedule.requests[i];
    std::this_thread::sleep_until(start + std::chrono::duration<double>(request.at));
    const bool started = player.play(images[i]);
    std::printf("request at %.2f s: sound %d %s\n", request.at, request.sound,
                started ? "started" : "not started");
    std::fflush(stdout);
  }
  std::this_thread::sleep_until(start + std::chrono::seconds(schedule.seconds + 1));
  _exit(0);
}

struct Resident {
  long long all = 0;        // KiB
  long long anonymous = 0;  // KiB: not backed by a file, the process's own
};

Resident resident(pid_t pid) {
  const std::string status = "\n" + bench::readFile("/proc/" + std::to_string(pid) + "/status");
  return {bench::statusField(status, "VmRSS"), bench::statusField(status, "RssAnon")};
}

void printPhase(const Phase& phase, const std::vector<ProcessSample>& samples, pid_t pid) {
  long long all = 0;
  long long players = 0;
  std::string perSecond;
  for (int k = phase.from + 1; k <= phase.to; ++k) {
    const auto delta = bench::switchesBetween(samples[k - 1], samples[k]);
    const long long second = bench::total(delta);
    all += second;
    for (const auto& [tid, count] : delta)
      if (tid != pid) players += count;
    perSecond += (perSecond.empty() ? "" : ",") + std::to_string(second);
  }
  const double seconds = phase.to - phase.from;
  std::printf("%-34s %3d-%-3d %8.2f %12.2f   %s\n", phase.name, phase.from, phase.to,
              all / seconds, players / seconds, perSecond.c_str());
}

int run(int rest, const std::string& assetDir) {
  const Schedule schedule = makeSchedule(rest);
  std::vector<SharedBytes> images;
  for (const Request& request : schedule.requests) {
    images.push_back(readSound(assetDir, request.sound));
    if (!images.back()) return std::fprintf(stderr, "cannot read sound %d in %s\n", request.sound, assetDir.c_str()), 2;
  }
  std::fflush(stdout);
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) makeRequests(schedule, start, images);

  std::vector<ProcessSample> samples{bench::sampleThreads(child)};
  std::vector<Resident> memory{resident(child)};
  for (int k = 1; k <= schedule.seconds; ++k) {
    std::this_thread::sleep_until(start + std::chrono::seconds(k));
    samples.push_back(bench::sampleThreads(child));
    memory.push_back(resident(child));
  }
  const ProcessSample threads = samples.back();
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);

  std::printf("%-34s %-7s %8s %12s   %s\n", "phase", "seconds", "wake/s", "player's/s",
              "per second, all threads");
  for (const Phase& phase : schedule.phases) printPhase(phase, samples, child);
  const Resident before = memory[schedule.phases[1].from];
  const Resident loaded = memory[schedule.phases[3].from];
  std::printf("resident KiB: %lld before the first sound (%lld anonymous), %lld at rest with "
              "the module loaded (%lld anonymous): %+lld (%+lld anonymous)\n",
              before.all, before.anonymous, loaded.all, loaded.anonymous,
              loaded.all - before.all, loaded.anonymous - before.anonymous);
  std::printf("threads at the end:");
  for (const auto& [tid, thread] : threads)
    std::printf(" %s%s", thread.name.c_str(), tid == child ? " (main)" : "");
  std::printf("\n");
  return 0;
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  int rest = 10;
  int first = 1;
  if (argc == 4 && std::string(argv[1]) == "--rest") {
    rest = std::atoi(argv[2]);
    first = 3;
  }
  if (argc != first + 1 || rest < 1) {
    std::fprintf(stderr, "usage: velmora_sound_cost [--rest SECONDS] ASSET_DIR\n");
    return 2;
  }
  return velmora::run(rest, argv[first]);
}
