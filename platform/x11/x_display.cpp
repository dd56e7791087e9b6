/*
 * Connects to the X server and puts the runtime's small questions to it, most of them as a request
 * followed by a wait for its reply. openDisplay must succeed first: the other functions use its
 * connection and screen without testing them for null. A question that gets no reply comes back as
 * a fallback value, such as the whole screen or XCB_ATOM_NONE, and not as an exception. Requests
 * that create or change something are only queued; no function here flushes them itself.
 */
#include "platform/x11/x_display.h"

#include <xcb/randr.h>
#include <xcb/xcb_xrm.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace velmora {
namespace {

// xcb hands out replies allocated with malloc, so they are released with free and not delete.
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPointer<Reply> owned(Reply* reply) {
  return ReplyPointer<Reply>(reply, &std::free);
}

// An unset DISPLAY and an empty one both give "", which leaves openDisplay a single case to
// refuse.
std::string displayName() {
  const char* name = std::getenv("DISPLAY");
  return name && *name ? name : "";
}

}  // namespace

XDisplay::~XDisplay() {
  if (connection) xcb_disconnect(connection);
}

// xcb_connect waits for the server's greeting with no limit: a server that
// accepts the connection and never answers would hold the program for
// ever. A watchdog gives up on it.
OpenedDisplay openDisplay() {
  const std::string name = displayName();
  if (name.empty()) return {nullptr, "cannot show anything without a display: DISPLAY is not set"};
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
  // The predicate on done covers a spurious wake-up and also an answer that arrives before this
  // thread starts to wait.
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (!answered.wait_for(lock, std::chrono::seconds(kAnswerSeconds), [&] { return done; })) {
      std::fprintf(stderr, "velmora: the display %s does not answer\n", name.c_str());
      std::fflush(stderr);
      // The main thread is still stuck inside xcb_connect and cannot be unwound, so the process
      // ends without destructors or exit handlers; hence the explicit flush before.
      std::_Exit(1);
    }
  });
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(name.c_str(), &screenNumber);
  {
    // Set under the mutex, or the watchdog could test done, miss the notification and sleep out
    // its full time.
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  answered.notify_one();
  // The thread refers to this function's locals, so it must have ended before any return below.
  watchdog.join();
  auto display = std::make_unique<XDisplay>();
  // xcb_connect returns an object even when it fails, and that too must be disconnected. Handing
  // it over before the error test lets the early returns do so.
  display->connection = connection;
  if (xcb_connection_has_error(connection))
    return {nullptr, "cannot show anything without a display: cannot open the display " + name};
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  // For ":0.1" screenNumber is 1 and the loop steps once; on a server with one screen rem is then
  // 0, which is reported below.
  for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
  if (!screens.rem) return {nullptr, "the display " + name + " has no screen " + std::to_string(screenNumber)};
  display->screen = screens.data;
  return {std::move(display), ""};
}

std::vector<PixelRect> monitors(const XDisplay& display) {
  const PixelRect whole{0, 0, display.screen->width_in_pixels, display.screen->height_in_pixels};
  const xcb_query_extension_reply_t* randr = xcb_get_extension_data(display.connection, &xcb_randr_id);
  if (!randr || !randr->present) return {whole};
  const auto reply = owned(xcb_randr_get_monitors_reply(
      display.connection, xcb_randr_get_monitors(display.connection, display.screen->root, 1),
      nullptr));
  if (!reply) return {whole};
  std::vector<PixelRect> found;
  for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
       xcb_randr_monitor_info_next(&it)) {
    const PixelRect monitor{it.data->x, it.data->y, it.data->width, it.data->height};
    if (monitor.empty()) continue;
    // Monitors A, B (primary), C come out as B, A, C: the others keep RandR's order.
    if (it.data->primary)
      found.insert(found.begin(), monitor);
    else
      found.push_back(monitor);
  }
  if (found.empty()) return {whole};
  return found;
}

Resolution dotsPerInch(const XDisplay& display) {
  xcb_xrm_database_t* database = xcb_xrm_database_from_default(display.connection);
  if (!database) return {};
  char* value = nullptr;
  Resolution resolution;
  if (xcb_xrm_resource_get_string(database, "Xft.dpi", nullptr, &value) == 0 && value) {
    char* end = nullptr;
    const double dots = std::strtod(value, &end);
    // end equals value when no number could be read, as with "abc". On an error dotsPerInch keeps
    // its default of 96, so the error text has to be looked at first.
    if (end == value || dots < 24 || dots > 1536)
      resolution.error = std::string("the screen's resolution Xft.dpi ") + value +
                         " is outside 24 to 1536 dots an inch";
    else
      resolution.dotsPerInch = dots;
    std::free(value);
  }
  xcb_xrm_database_free(database);
  return resolution;
}

xcb_atom_t atom(const XDisplay& display, const char* name) {
  // The 0 is only_if_exists: the server creates a name it does not know yet, so XCB_ATOM_NONE
  // means that the request itself failed.
  const auto reply = owned(xcb_intern_atom_reply(
      display.connection,
      xcb_intern_atom(display.connection, 0, std::uint16_t(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_cursor_t blankCursor(const XDisplay& display) {
  xcb_connection_t* c = display.connection;
  const xcb_pixmap_t pixmap = xcb_generate_id(c);
  xcb_create_pixmap(c, 1, pixmap, display.screen->root, 1, 1);
  const xcb_gcontext_t gc = xcb_generate_id(c);
  const std::uint32_t zero = 0;
  xcb_create_gc(c, gc, pixmap, XCB_GC_FOREGROUND, &zero);
  const xcb_rectangle_t all{0, 0, 1, 1};
  // A new pixmap's contents are undefined, so its one pixel is cleared. As the cursor's mask, a 0
  // bit leaves that pixel unpainted.
  xcb_poly_fill_rectangle(c, pixmap, gc, 1, &all);
  const xcb_cursor_t cursor = xcb_generate_id(c);
  xcb_create_cursor(c, cursor, pixmap, pixmap, 0, 0, 0, 0, 0, 0, 0, 0);
  xcb_free_gc(c, gc);
  // The server keeps what the cursor needs, so the pixmap can go at once; the cursor itself is the
  // caller's to free.
  xcb_free_pixmap(c, pixmap);
  return cursor;
}

void describeSaverWindow(const XDisplay& display, xcb_window_t window, const char* name) {
  xcb_connection_t* c = display.connection;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      std::uint32_t(std::strlen(name)), name);
  // Each atom is a round trip of its own, acceptable for something done once a window.
  const xcb_atom_t states[] = {atom(display, "_NET_WM_STATE_ABOVE"),
                               atom(display, "_NET_WM_STATE_SKIP_TASKBAR"),
                               atom(display, "_NET_WM_STATE_SKIP_PAGER"),
                               atom(display, "_NET_WM_STATE_FULLSCREEN")};
  const xcb_atom_t property = atom(display, "_NET_WM_STATE");
  if (property != XCB_ATOM_NONE)
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32, 4, states);
}

std::optional<CursorPoint> pointerPosition(const XDisplay& display) {
  const auto reply = owned(xcb_query_pointer_reply(
      display.connection, xcb_query_pointer(display.connection, display.screen->root), nullptr));
  if (!reply) return std::nullopt;
  return CursorPoint{reply->root_x, reply->root_y};
}

}  // namespace velmora
