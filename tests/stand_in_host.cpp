// A stand-in for the window a screen-saver daemon makes for its hack: an
// override-redirect window at X, Y of WIDTH x HEIGHT pixels on the default
// visual, black, mapped, with the daemon's own input selected on it (keys,
// buttons and pointer motion: only one client may select button presses,
// so a hack that tried would fail here as it would under the daemon). It
// shows a crosshair pointer, which a hack's window shows too unless it sets
// one of its own.
//
// Usage: stand_in_host WIDTH HEIGHT [X Y]
// Prints the window's id (0x hexadecimal) on a line of its own, then waits;
// ending the process destroys the window, as the daemon's end does.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <xcb/xcb.h>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT [X Y]\n", argv[0]);
    return 2;
  }
  const auto width = static_cast<std::uint16_t>(std::atoi(argv[1]));
  const auto height = static_cast<std::uint16_t>(std::atoi(argv[2]));
  const auto x = static_cast<std::int16_t>(argc == 5 ? std::atoi(argv[3]) : 0);
  const auto y = static_cast<std::int16_t>(argc == 5 ? std::atoi(argv[4]) : 0);

  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "cannot reach the X server\n");
    return 1;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  // The crosshair of the standard cursor font, white on black.
  constexpr std::uint16_t kCrosshair = 34;
  const xcb_font_t font = xcb_generate_id(c);
  xcb_open_font(c, font, 6, "cursor");
  const xcb_cursor_t cursor = xcb_generate_id(c);
  xcb_create_glyph_cursor(c, cursor, font, font, kCrosshair, kCrosshair + 1, 0xffff, 0xffff,
                          0xffff, 0, 0, 0);

  const xcb_window_t window = xcb_generate_id(c);
  const std::uint32_t values[] = {
      screen->black_pixel, 1,
      XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS |
          XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION,
      cursor};
  xcb_create_window(
      c, XCB_COPY_FROM_PARENT, window, screen->root, x, y, width, height, 0,
      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK | XCB_CW_CURSOR, values);
  xcb_map_window(c, window);
  xcb_flush(c);
  std::printf("0x%x\n", window);
  std::fflush(stdout);
  while (xcb_generic_event_t* event = xcb_wait_for_event(c)) std::free(event);
  return 0;
}
