// Starts the Qt application, or ends the process cleanly when there is no
// display to show anything on.
//
// Qt alone aborts with a core dump when its window system cannot be
// reached. Instead, while the application object is being made, Qt's
// messages are held back: if Qt gives up, one line naming the display
// problem goes to standard error and the process ends with status 1; if
// it starts, the held messages are passed on as they would have been.
//
// x11 asks for the xcb platform whatever the environment names: drawing in
// another program's X window needs it. Without it the xcb platform is still
// chosen when the session is Wayland and no platform is asked for: the
// saver covers the screen through Xwayland, where it is sure to cover it.
#pragma once

#include <QApplication>
#include <memory>

namespace velmora {

std::unique_ptr<QApplication> startGuiOrExit(int& argc, char** argv, bool x11);

}  // namespace velmora
