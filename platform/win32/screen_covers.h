// Black windows over the monitors the scene leaves (monitor_layout.h)
// while the saver runs, so that none of them shows the desktop.
//
// Each cover is a top-most borderless popup titled "Velmora cover", kept
// out of the task bar, with the saver window's pointer (the invisible
// one); it never becomes the active window, and every key press and
// pointer move it gets goes to the saver window as if it were that
// window's own.
#pragma once

#include <windows.h>

#include <vector>

namespace velmora::win32 {

class ScreenCovers {
 public:
  ScreenCovers() = default;
  ~ScreenCovers();
  ScreenCovers(const ScreenCovers&) = delete;
  ScreenCovers& operator=(const ScreenCovers&) = delete;

  // Covers these areas (in screen pixels) in place of any covered before.
  // Throws RuntimeError when a cover cannot be made.
  void show(const std::vector<RECT>& areas, HWND saver, HCURSOR pointer);
  void close();

 private:
  std::vector<HWND> windows_;
};

}  // namespace velmora::win32
