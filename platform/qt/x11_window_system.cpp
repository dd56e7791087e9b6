#include "platform/qt/x11_window_system.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <xcb/xcb.h>

namespace velmora {
namespace {

xcb_connection_t* x11Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  const ReplyPointer<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
                            nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootWindow(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

}  // namespace

void keepOutOfTaskBars(QWindow& window) {
  xcb_connection_t* connection = x11Connection();
  if (!connection) return;
  const xcb_atom_t states[] = {atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                               atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
  const xcb_atom_t property = atom(connection, "_NET_WM_STATE");
  if (property == XCB_ATOM_NONE || states[0] == XCB_ATOM_NONE || states[1] == XCB_ATOM_NONE) return;
  // winId() makes the native window, still unmapped.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), property,
                      XCB_ATOM_ATOM, 32, 2, states);
  xcb_flush(connection);
}

QPoint pointerDevicePosition() {
  if (xcb_connection_t* connection = x11Connection()) {
    const ReplyPointer<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, rootWindow(connection)),
                                nullptr),
        &std::free);
    if (reply) return QPoint(reply->root_x, reply->root_y);
  }
  // Qt's position is in its own pixels: scaled back on the screen the
  // pointer is on.
  const QPoint position = QCursor::pos();
  const QScreen* screen = QGuiApplication::screenAt(position);
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return position;
  const QPoint origin = screen->geometry().topLeft();
  const double ratio = screen->devicePixelRatio();
  return origin + QPoint(int(std::lround((position.x() - origin.x()) * ratio)),
                         int(std::lround((position.y() - origin.y()) * ratio)));
}

// The socket counts as full once a quarter of its buffer waits unread: by
// default 52 KB. At a device pixel ratio of 2 a ball is 16 KB and a tick
// moves three of them, some 100 KB in all, so a tick sent over the default
// buffer waits for the X server to read and wakes the program once more.
// The kernel caps what is asked at its limit (net.core.wmem_max) and
// doubles that: at the stock limit the socket holds twice the default.
void roomForATickOnTheConnection() {
  xcb_connection_t* connection = x11Connection();
  if (!connection) return;
  const int bytes = 1024 * 1024;
  setsockopt(xcb_get_file_descriptor(connection), SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
}

}  // namespace velmora
