// Twips and device pixels under the PerMonitorV2 awareness of the
// manifest: a window's DPI (96 at 100 %), 1440 twips to the inch.
#pragma once

#include <windows.h>

namespace velmora::win32 {

// The DPI of the window (of the primary monitor's system DPI without one),
// from GetDpiForWindow where Windows has it (10, version 1607 on), else
// from the screen's LOGPIXELSX.
int dpiOf(HWND window);

// Twips to pixels at a DPI, rounded to the nearest pixel, halves up.
int twipsToPixels(double twips, int dpi);

}  // namespace velmora::win32
