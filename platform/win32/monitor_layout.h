// Where the saver goes on a desktop of one or more monitors: the scene on
// the primary monitor, a black cover on each other one, so that no monitor
// is left showing the desktop.
//
// A monitor that lies wholly within the primary one (a mirrored display
// reports the same rectangle) gets no cover, as a cover there would hide
// the scene; two monitors of one rectangle get one cover. On a desktop
// that marks no monitor primary the scene goes on the first one, and on
// one that reports none at all on the fallback rectangle.
#pragma once

#include <windows.h>

#include <span>
#include <vector>

namespace velmora::win32 {

struct Monitor {
  RECT area;
  bool primary;
};

struct MonitorLayout {
  RECT scene;
  std::vector<RECT> covers;
};

MonitorLayout layoutOver(std::span<const Monitor> monitors, RECT fallback);

// The monitors of the desktop as the system lists them, in screen pixels.
std::vector<Monitor> desktopMonitors();

// layoutOver(desktopMonitors()), falling back on SM_CXSCREEN x SM_CYSCREEN.
MonitorLayout desktopLayout();

}  // namespace velmora::win32
