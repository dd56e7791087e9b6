// Process entry of Velmora.scr: hands the program's description to the
// Win32 runtime, which raises the saver window's Load and delivers every
// event after it.
#include <windows.h>

#include "app/program.h"
#include "platform/win32/win32_runtime.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  velmora::Win32Runtime runtime;
  velmora::Program program(runtime);
  return runtime.run(program.description());
}
