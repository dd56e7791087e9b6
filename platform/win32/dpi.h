// A window's DPI under the PerMonitorV2 awareness of the manifest (96 at
// 100 %); twips become pixels at it by the rule of platform/twips.h.
#pragma once

#include <windows.h>

namespace velmora::win32 {

// The DPI of the window (of the primary monitor's system DPI without one),
// from GetDpiForWindow where Windows has it (10, version 1607 on), else
// from the screen's LOGPIXELSX.
int dpiOf(HWND window);

}  // namespace velmora::win32
