/*
 * Hands each event handler to runGuarded, along with the functions that report an error and end
 * the process.
 */
#include "platform/win32/dispatch.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/errors.h"

namespace velmora::win32 {
namespace {

bool hasStandardError() {
  // Null means the process has no such handle, INVALID_HANDLE_VALUE that the call failed.
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  return error != nullptr && error != INVALID_HANDLE_VALUE;
}

void report(const std::string& line) {
  OutputDebugStringA((line + "\n").c_str());
  if (hasStandardError()) {
    std::fprintf(stderr, "%s\n", line.c_str());
  } else {
    MessageBoxA(nullptr, line.c_str(), "Velmora", MB_OK | MB_ICONERROR | MB_TOPMOST);
  }
}

}  // namespace

void runHandler(const char* event, const std::function<void()>& handler) {
  runGuarded(event, handler, report, endProcess);
}

void endProcess(int status) {
  // _Exit need not flush stdio buffers, so pending output could be lost without these calls.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

}  // namespace velmora::win32
