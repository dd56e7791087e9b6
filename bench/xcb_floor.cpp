// The least a program with one full-screen window costs on the X server
// itself, with no toolkit: the floor the saver's X11 runtime is measured
// against. It connects, maps an override-redirect window over the whole
// screen, fills what the server exposes one flat grey (not black, so the
// first-frame probe sees it) and then waits for events until it is sent
// SIGTERM. It wakes for nothing else.
//
//   velmora_xcb_floor
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "velmora_xcb_floor: cannot open the display\n");
    return 1;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  // No background: the server leaves the exposed area for the fill below.
  const std::uint32_t windowValues[] = {XCB_BACK_PIXMAP_NONE, 1, XCB_EVENT_MASK_EXPOSURE};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, screen->width_in_pixels,
                    screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, windowValues);
  const xcb_gcontext_t grey = xcb_generate_id(c);
  const std::uint32_t gcValues[] = {0xff404040, 0};
  xcb_create_gc(c, grey, window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, gcValues);
  xcb_map_window(c, window);
  xcb_flush(c);
  while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
    if ((event->response_type & 0x7f) == XCB_EXPOSE) {
      const auto* expose = reinterpret_cast<xcb_expose_event_t*>(event);
      const xcb_rectangle_t area = {std::int16_t(expose->x), std::int16_t(expose->y),
                                    expose->width, expose->height};
      xcb_poly_fill_rectangle(c, window, grey, 1, &area);
      xcb_flush(c);
    }
    std::free(event);
  }
  return 0;
}
