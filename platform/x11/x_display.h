// The X display as the X11 runtime meets it: the connection, the screen,
// its monitors, its resolution and the few requests of the window system
// the runtime makes beside drawing.
//
// Contract:
//  - openDisplay() connects to $DISPLAY. A display that does not answer
//    within kAnswerSeconds counts as none: the caller is told so and no
//    lock or window is held while waiting. A display that cannot be
//    opened at all gives an error text, never a guess.
//  - monitors() are RandR's active monitors, the primary one first (the
//    first RandR lists if none is marked primary); without RandR, or with
//    none, the whole screen is one monitor.
//  - dotsPerInch() is the X resources' Xft.dpi, as desktops set it for
//    their scale, else 96. A value outside 24 to 1536 is an error text:
//    a scene at such a resolution would be absurd, so nothing is drawn.
#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/x11/pixel_image.h"

namespace velmora {

struct XDisplay {
  xcb_connection_t* connection = nullptr;
  xcb_screen_t* screen = nullptr;
  ~XDisplay();
};

inline constexpr int kAnswerSeconds = 5;

struct OpenedDisplay {
  std::unique_ptr<XDisplay> display;
  std::string error;  // when display is null: for one line on standard error
};
OpenedDisplay openDisplay();

std::vector<PixelRect> monitors(const XDisplay& display);

struct Resolution {
  double dotsPerInch = 96;
  std::string error;
};
Resolution dotsPerInch(const XDisplay& display);

xcb_atom_t atom(const XDisplay& display, const char* name);

// A cursor that shows nothing, for the saver's windows.
xcb_cursor_t blankCursor(const XDisplay& display);

// Marks an unmapped window of ours for window managers: above the others,
// in no task bar or pager, and named.
void describeSaverWindow(const XDisplay& display, xcb_window_t window, const char* name);

// The pointer on the screen, in device pixels; nullopt if the server does
// not answer.
std::optional<CursorPoint> pointerPosition(const XDisplay& display);

}  // namespace velmora
