#include "platform/qt/dispatch.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/errors.h"

namespace velmora {
namespace {

std::function<void(int)>& programEndAction() {
  static std::function<void(int)> action;
  return action;
}

void endWith(int status) {
  if (programEndAction()) {
    programEndAction()(status);
    return;
  }
  endProcess(status);
}

}  // namespace

void runHandler(const char* event, const std::function<void()>& handler) {
  runGuarded(
      event, handler, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); },
      endWith);
}

void endProcess(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  // _Exit skips every destructor and queued event, so nothing of ours runs
  // after this point.
  std::_Exit(status);
}

void setProgramEndAction(std::function<void(int status)> action) {
  programEndAction() = std::move(action);
}

}  // namespace velmora
