// Prints the X server's current cursor image as XFixes gives it: its size
// and how many of its pixels are not fully transparent. A hidden pointer
// shows "0" visible pixels, whatever its size.
//
// Usage: x_cursor_image (on $DISPLAY)
// Output: WIDTH HEIGHT VISIBLE_PIXELS
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x_cursor_image: cannot open the display\n");
    return 2;
  }
  int event = 0;
  int error = 0;
  if (!XFixesQueryExtension(display, &event, &error)) {
    std::fprintf(stderr, "x_cursor_image: the X server has no XFixes\n");
    return 2;
  }
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image) {
    std::fprintf(stderr, "x_cursor_image: no cursor image\n");
    return 2;
  }
  long visible = 0;
  for (long i = 0; i < long(image->width) * image->height; ++i)
    if ((image->pixels[i] >> 24) & 0xff) ++visible;
  std::printf("%d %d %ld\n", image->width, image->height, visible);
  XFree(image);
  XCloseDisplay(display);
  return 0;
}
