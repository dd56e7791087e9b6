/*
 * Wraps an event handler in two layers: runStoringSettings() stores or drops the settings it
 * wrote, and runGuarded() around it turns what still escapes into an error line and the end of the
 * program. The held settings and the end action are process-wide state, kept in function-local
 * statics.
 */
#include "platform/posix/dispatch.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/errors.h"
#include "platform/posix/held_setting_writes.h"

namespace velmora {
namespace {

struct HeldSettings {
  HeldSettingWrites* writes = nullptr;
  std::function<void(const std::string&)> tell;
};

HeldSettings& heldSettings() {
  static HeldSettings held;
  return held;
}

// False when the handler's settings could not be stored; the user was told.
bool storedOrTold(HeldSettings& held) {
  const std::optional<std::string> failure = held.writes->handlerEnds();
  if (failure && held.tell) held.tell(*failure);
  return !failure;
}

void runStoringSettings(const std::function<void()>& handler) {
  HeldSettings& held = heldSettings();
  if (!held.writes) return handler();
  held.writes->handlerStarts();
  try {
    handler();
  } catch (const ProgramEnded&) {
    // The end goes on to runGuarded() only once the settings are stored; otherwise the return
    // below swallows it and the program keeps running.
    if (storedOrTold(held)) throw;
    return;
  } catch (...) {
    held.writes->handlerFailed();
    throw;
  }
  storedOrTold(held);
}

std::function<void(int)>& programEndAction() {
  static std::function<void(int)> action;
  return action;
}

void endWith(int status) {
  // A replaced action may return, and runHandler() then returns to its caller, which endProcess()
  // rules out.
  if (programEndAction()) {
    programEndAction()(status);
    return;
  }
  endProcess(status);
}

}  // namespace

void runHandler(const char* event, const std::function<void()>& handler) {
  runGuarded(
      event, [&handler] { runStoringSettings(handler); },
      [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }, endWith);
}

void holdSettingWrites(HeldSettingWrites& writes,
                       std::function<void(const std::string& sentence)> tell) {
  heldSettings() = HeldSettings{&writes, std::move(tell)};
}

void releaseSettingWrites(const HeldSettingWrites& writes) {
  // The address is compared so that releasing an earlier object leaves one held since then in
  // place.
  if (heldSettings().writes == &writes) heldSettings() = HeldSettings{};
}

void endProcess(int status) {
  // _Exit need not flush the stdio streams, so output still buffered could be lost without this.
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
