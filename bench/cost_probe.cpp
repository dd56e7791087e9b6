// Runs one program for a fixed time and prints what it cost the machine.
//
//   velmora_cost_probe --seconds D [--settle S] [--xserver PID] -- prog args
//
// The program is started by this probe (fork and exec, so the measured
// process is the program itself), left alone for D seconds, then ended
// with SIGTERM. Printed, one "key=value" a line:
//   cpu_s         user + system CPU of all its threads over its whole life
//                 (from wait4, so threads that ended are counted too)
//   xserver_cpu_s CPU of the X server PID over the same D seconds
//   steady_cpu_s  CPU of the program's threads from S to D: what it costs
//                 once started, with start-up left out (a thread that
//                 ends before D takes its share with it)
//   steady_xserver_cpu_s the X server's CPU from S to D
//   peak_rss_kb   VmHWM just before the end
//   rss_kb        VmRSS just before the end
//   wakeups_mean  context switches (voluntary + involuntary, every thread)
//                 per second from S to D
//   wakeups_median the median over the one-second buckets from S to D: the
//                 figure of a second in which nothing animates
//   per_second    the switches of each second from S to D, in order
//   thread=<tid>:<name>:<switches from S to D>, one line per thread
// Reading /proc wakes nothing in the program, so the probe does not count
// itself.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/thread_switches.h"

using namespace velmora::bench;

namespace {

// Nanoseconds on a CPU of each live thread of a process (scheduler
// accounting, exact, unlike the 10 ms ticks of /proc/PID/stat).
std::map<int, long long> cpuByThread(pid_t pid) {
  std::map<int, long long> byThread;
  std::error_code error;
  std::filesystem::directory_iterator tasks(
      "/proc/" + std::to_string(pid) + "/task", error);
  if (error) return byThread;
  for (const auto& task : tasks) {
    const std::string stat = readFile(task.path().string() + "/schedstat");
    if (stat.empty()) continue;  // the thread ended meanwhile
    byThread[std::stoi(task.path().filename().string())] = std::atoll(stat.c_str());
  }
  return byThread;
}

long long cpuNanoseconds(pid_t pid) { return total(cpuByThread(pid)); }

// CPU from `before` to `after`: a thread born in between counts from zero,
// one that ended is lost with its last part (never counted negative).
long long cpuBetween(const std::map<int, long long>& before,
                     const std::map<int, long long>& after) {
  long long sum = 0;
  for (const auto& [tid, ns] : after) {
    auto earlier = before.find(tid);
    sum += ns - (earlier == before.end() ? 0 : earlier->second);
  }
  return sum;
}

void sleepUntil(const timespec& start, double seconds) {
  timespec due = start;
  long long ns = static_cast<long long>(seconds * 1e9);
  due.tv_sec += ns / 1000000000;
  due.tv_nsec += ns % 1000000000;
  if (due.tv_nsec >= 1000000000) {
    due.tv_sec += 1;
    due.tv_nsec -= 1000000000;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) != 0) {
  }
}

double median(std::vector<long long> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid]
                           : (values[mid - 1] + values[mid]) / 2.0;
}

[[noreturn]] void usage() {
  std::fprintf(stderr,
               "usage: velmora_cost_probe --seconds D [--settle S] "
               "[--xserver PID] -- program [args...]\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 60;
  int settle = -1;
  pid_t xserver = 0;
  int first = 1;
  for (; first < argc; ++first) {
    std::string arg = argv[first];
    if (arg == "--") break;
    if (first + 1 >= argc) usage();
    if (arg == "--seconds") seconds = std::atoi(argv[++first]);
    else if (arg == "--settle") settle = std::atoi(argv[++first]);
    else if (arg == "--xserver") xserver = std::atoi(argv[++first]);
    else usage();
  }
  if (first + 1 >= argc || seconds < 2) usage();
  if (settle < 0) settle = std::min(3, seconds / 4);
  char** program = argv + first + 1;

  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  long long xserverBefore = xserver ? cpuNanoseconds(xserver) : 0;
  pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    execvp(program[0], program);
    std::fprintf(stderr, "cannot run %s: %s\n", program[0],
                 std::strerror(errno));
    _exit(127);
  }

  std::vector<ProcessSample> samples;  // samples[k]: k seconds after exec
  samples.push_back({});
  std::string finalStatus;
  std::map<int, long long> cpuAtSettle;
  long long xserverAtSettle = xserverBefore;
  for (int k = 1; k <= seconds; ++k) {
    sleepUntil(start, k);
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "%s ended by itself after %d s (status %d)\n",
                   program[0], k, status);
      return 1;
    }
    samples.push_back(sampleThreads(pid));
    if (k == settle) {
      cpuAtSettle = cpuByThread(pid);
      xserverAtSettle = xserver ? cpuNanoseconds(xserver) : 0;
    }
    if (k == seconds)
      finalStatus = readFile("/proc/" + std::to_string(pid) + "/status");
  }
  const std::map<int, long long> cpuAtEnd = cpuByThread(pid);
  long long xserverAfter = xserver ? cpuNanoseconds(xserver) : 0;

  kill(pid, SIGTERM);
  int status;
  rusage usage;
  wait4(pid, &status, 0, &usage);
  double cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;

  std::vector<long long> buckets;
  for (int k = settle + 1; k <= seconds; ++k)
    buckets.push_back(total(switchesBetween(samples[k - 1], samples[k])));
  auto window = switchesBetween(samples[settle], samples[seconds]);

  std::printf("seconds=%d\n", seconds);
  std::printf("cpu_s=%.4f\n", cpu);
  if (xserver)
    std::printf("xserver_cpu_s=%.4f\n", (xserverAfter - xserverBefore) / 1e9);
  std::printf("steady_cpu_s=%.4f\n", cpuBetween(cpuAtSettle, cpuAtEnd) / 1e9);
  if (xserver)
    std::printf("steady_xserver_cpu_s=%.4f\n", (xserverAfter - xserverAtSettle) / 1e9);
  std::printf("peak_rss_kb=%lld\n", statusField("\n" + finalStatus, "VmHWM"));
  std::printf("rss_kb=%lld\n", statusField("\n" + finalStatus, "VmRSS"));
  std::printf("wakeups_mean=%.2f\n",
              static_cast<double>(total(window)) / (seconds - settle));
  std::printf("wakeups_median=%.1f\n", median(buckets));
  std::printf("per_second=");
  for (size_t i = 0; i < buckets.size(); ++i)
    std::printf("%s%lld", i ? "," : "", buckets[i]);
  std::printf("\n");
  for (const auto& [tid, count] : window)
    std::printf("thread=%d:%s:%lld\n", tid,
                samples[seconds].at(tid).name.c_str(), count);
  return 0;
}
