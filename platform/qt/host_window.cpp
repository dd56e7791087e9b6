/*
 * Binds the saver to an X window that some other client owns, over Qt's own xcb connection.
 * Construction picks the id, asks the server for the window's attributes and geometry, subscribes
 * to its structure events and then hooks into Qt's native event stream. From there
 * nativeEventFilter() keeps the stored size current and calls the two callbacks. The Qt wrapper
 * for parenting is made only when asParent() is first called.
 */
#include "platform/qt/host_window.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <xcb/xcb.h>

#include "platform/errors.h"

namespace velmora {
namespace {

xcb_connection_t* xConnection() {
  // nativeInterface() gives null when Qt runs on another platform plugin, such as Wayland.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection())
    throw RuntimeError("a window of another program can be drawn in only on X11");
  return x11->connection();
}

std::string hex(std::uint32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", id);
  return text;
}

// xcb replies are malloc'ed and freed with free().
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> reply(T* raw) {
  return Reply<T>(raw, &std::free);
}

}  // namespace

HostWindow::HostWindow(std::optional<std::uint32_t> id) {
  xcb_connection_t* c = xConnection();
  id_ = id ? *id : xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;

  xcb_generic_error_t* error = nullptr;
  auto attributes = reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id_), &error));
  std::free(error);
  error = nullptr;
  auto geometry = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, id_), &error));
  std::free(error);
  // Both replies are needed: the window may vanish between the two round trips, leaving attributes
  // without a geometry.
  if (!attributes || !geometry) throw RuntimeError("there is no window " + hex(id_) + " to draw in");
  deviceSize_ = QSize(geometry->width, geometry->height);

  // Or'ed into what this client already selects: on the root window Qt
  // selects events of its own.
  const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  // The checked form waits for the server's answer, so a refusal is caught here instead of
  // arriving later as an error in the event loop.
  error = xcb_request_check(
      c, xcb_change_window_attributes_checked(c, id_, XCB_CW_EVENT_MASK, &mask));
  if (error) {
    std::free(error);
    throw RuntimeError("cannot follow the window " + hex(id_));
  }
  // Comes last because a constructor that throws never runs the destructor that removes the
  // filter.
  QCoreApplication::instance()->installNativeEventFilter(this);
}

HostWindow::~HostWindow() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

QWindow* HostWindow::asParent() {
  if (!foreign_) foreign_.reset(QWindow::fromWinId(WId(id_)));
  return foreign_.get();
}

bool HostWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  auto* event = static_cast<xcb_generic_event_t*>(message);
  // The top bit only marks events sent by a client with SendEvent; masking it treats them like the
  // server's own.
  switch (event->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY: {
      auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
      const QSize size(configure->width, configure->height);
      // Moves and restacking send ConfigureNotify too, so an unchanged size is dropped.
      if (configure->window != id_ || size == deviceSize_) break;
      deviceSize_ = size;
      if (resized_) resized_();
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      auto* destroy = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
      if (destroy->window == id_ && destroyed_) destroyed_();
      break;
    }
    default:
      break;
  }
  // False lets Qt go on and process the event itself.
  return false;
}

}  // namespace velmora
