/*
 * Turns the kernel's per-thread status text into counts that can be subtracted. A sample maps
 * thread ids to running totals, so a cost appears only when switchesBetween takes an earlier
 * sample from a later one and total adds up the result. No state is kept between calls.
 */
#include "bench/thread_switches.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmora::bench {
namespace {

// Matches the key without a line break before it, since "Name" opens the status text.
std::string statusText(const std::string& status, const std::string& key) {
  auto at = status.find(key + ":");
  if (at == std::string::npos) return "?";
  auto begin = status.find_first_not_of(" \t", at + key.size() + 1);
  auto end = status.find('\n', begin);
  return status.substr(begin, end - begin);
}

}  // namespace

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

long long statusField(const std::string& status, const std::string& key) {
  // The leading line break keeps "voluntary_ctxt_switches" from matching inside
  // "nonvoluntary_ctxt_switches".
  auto at = status.find("\n" + key + ":");
  if (at == std::string::npos) return -1;
  // The 2 skips the line break and colon; atoll passes blanks and stops at the unit, so
  // "\nVmRSS:\t 5120 kB" gives 5120.
  return std::atoll(status.c_str() + at + key.size() + 2);
}

ProcessSample sampleThreads(pid_t pid) {
  ProcessSample sample;
  std::error_code error;
  std::filesystem::directory_iterator tasks(
      "/proc/" + std::to_string(pid) + "/task", error);
  // A process already gone yields an empty sample.
  if (error) return sample;
  for (const auto& task : tasks) {
    std::string status = readFile(task.path().string() + "/status");
    if (status.empty()) continue;  // the thread ended meanwhile
    long long voluntary = statusField(status, "voluntary_ctxt_switches");
    long long involuntary = statusField(status, "nonvoluntary_ctxt_switches");
    if (voluntary < 0 || involuntary < 0) continue;
    sample[std::stoi(task.path().filename().string())] = {
        statusText(status, "Name"), voluntary + involuntary};
  }
  return sample;
}

std::map<int, long long> switchesBetween(const ProcessSample& before,
                                         const ProcessSample& after) {
  std::map<int, long long> delta;
  for (const auto& [tid, thread] : after) {
    auto earlier = before.find(tid);
    // 40 switches before and 55 after give 15.
    delta[tid] = thread.switches -
                 (earlier == before.end() ? 0 : earlier->second.switches);
  }
  return delta;
}

long long total(const std::map<int, long long>& byThread) {
  long long sum = 0;
  for (const auto& [tid, count] : byThread) sum += count;
  return sum;
}

}  // namespace velmora::bench
