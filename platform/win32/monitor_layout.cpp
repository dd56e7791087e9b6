/*
 * Lists the desktop's monitors and decides from that list alone which rectangle shows the scene
 * and which get covers. layoutOver makes no system calls for monitors, so it can be given made-up
 * lists; desktopLayout feeds it the real one.
 */
#include "platform/win32/monitor_layout.h"

#include <algorithm>

namespace velmora::win32 {
namespace {

bool within(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoA(monitor, &info))
    reinterpret_cast<std::vector<Monitor>*>(list)->push_back(
        Monitor{info.rcMonitor, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  // TRUE keeps the enumeration going even when one monitor gave no information.
  return TRUE;
}

}  // namespace

MonitorLayout layoutOver(std::span<const Monitor> monitors, RECT fallback) {
  if (monitors.empty()) return MonitorLayout{fallback, {}};
  const auto primary = std::find_if(monitors.begin(), monitors.end(),
                                    [](const Monitor& m) { return m.primary; });
  const Monitor& scene = primary != monitors.end() ? *primary : monitors.front();
  MonitorLayout layout{scene.area, {}};
  for (const Monitor& monitor : monitors) {
    // The address test works because scene refers into this same span. With a primary of {0, 0,
    // 1920, 1080}, a monitor at {0, 0, 1280, 720} is skipped and one at {1920, 0, 3840, 1080} gets
    // a cover.
    if (&monitor == &scene || within(monitor.area, scene.area) || IsRectEmpty(&monitor.area))
      continue;
    const bool coveredAlready =
        std::any_of(layout.covers.begin(), layout.covers.end(),
                    [&](const RECT& cover) { return EqualRect(&cover, &monitor.area); });
    if (!coveredAlready) layout.covers.push_back(monitor.area);
  }
  return layout;
}

std::vector<Monitor> desktopMonitors() {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, &addMonitor, LPARAM(&monitors));
  return monitors;
}

MonitorLayout desktopLayout() {
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return layoutOver(desktopMonitors(), screen);
}

}  // namespace velmora::win32
