// The wake-ups a process costs, read from outside it: the context switches
// (voluntary and involuntary) of each of its live threads, from
// /proc/PID/task/*/status. Reading /proc wakes nothing in the process read,
// so the reader does not count itself.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>

namespace velmora::bench {

struct ThreadSample {
  std::string name;
  long long switches = 0;
};

// By thread id.
using ProcessSample = std::map<int, ThreadSample>;

std::string readFile(const std::string& path);

// The number after "KEY:" in a /proc status text that starts with a line
// break; -1 when there is none.
long long statusField(const std::string& status, const std::string& key);

ProcessSample sampleThreads(pid_t pid);

// Switches from `before` to `after`, by thread; a thread born in between
// counts from zero, one that ended is lost with its last part.
std::map<int, long long> switchesBetween(const ProcessSample& before,
                                         const ProcessSample& after);

long long total(const std::map<int, long long>& byThread);

}  // namespace velmora::bench
