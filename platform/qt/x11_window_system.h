// What the saver asks of the X window system directly, where Qt has no
// word for it. Off X11 (Wayland, the offscreen platform) each answers from
// what Qt offers instead.
//
//  - keepOutOfTaskBars: marks a window that has not been mapped yet with
//    the states _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER,
//    which a window manager reads when it maps the window. Qt adds its own
//    states (full screen) to these when it shows the window.
//  - pointerDevicePosition: the pointer in device pixels of the screen,
//    whatever scale factor Qt applies to its own coordinates, so a move of
//    one pixel is always seen.
//  - roomForATickOnTheConnection: widens the kernel's buffer for what the
//    program sends the X server, as far as the system allows, so that the
//    pixels of a tick are queued at once and the program does not sleep
//    until the X server has read the first of them.
#pragma once

#include <QPoint>

class QWindow;

namespace velmora {

void keepOutOfTaskBars(QWindow& window);

QPoint pointerDevicePosition();

void roomForATickOnTheConnection();

}  // namespace velmora
