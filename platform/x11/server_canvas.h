// The saver window's persistent canvas on the X server.
//
// A pixmap of the target window's depth at the window's size in device
// pixels, with a RENDER picture on it, filled at its making with opaque
// black 0xff000000: the X byte of a depth-24 pixmap reaches a compositor
// as alpha, and a plain 0 fill shows transparent under Xwayland. Every
// drawing goes into the canvas on the server: a CopyArea of an opaque picture, a Composite OVER of one
// with alpha (platform/x11/server_pictures.h), a fill. The canvas keeps a
// list of the rectangles drawn since the last present(), and present()
// copies only those to the window; the whole canvas counts as drawn when
// it is made, so the first present() copies all of it.
//
// How the window is repainted: by CopyArea on Expose, never through the
// window's background pixmap. The runtime creates its own window with
// XCB_BACK_PIXMAP_NONE (so the server neither clears an exposed area nor
// flashes a colour before the copy), selects Exposure, and hands each
// Expose rectangle to exposed(), then calls present() at the Expose whose
// count is 0. In hack mode it leaves the daemon's window's background as
// it is: a background pixmap set there outlives the hack, showing its last
// frame in the daemon's window (and tiled after a resize) after the hack
// has gone. Both ways cost the server the same at an uncover and at a
// tick, so one way serves both
// modes. The window's background is not this class's business: it never
// changes the window's attributes.
//
// Places and sizes are device pixels of the canvas, whose origin is the
// window's; turning twips into pixels is the runtime's. Drawing partly or
// wholly outside the canvas is clipped; only the visible part is recorded.
// A canvas does not follow its window's size: after a resize the runtime
// makes a new one (and draws the scene into it again).
#pragma once

#include <xcb/render.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

#include "platform/x11/pixel_image.h"
#include "platform/x11/server_pictures.h"
#include "platform/x11/x_drawing_target.h"

namespace velmora {

class ServerCanvas {
 public:
  static constexpr std::uint32_t kOpaqueBlack = 0xff000000;
  // Beyond this many rectangles pending, the list becomes their bounding box.
  static constexpr std::size_t kMostPendingRects = 32;

  // Checks the server and the target (serverFormats) and throws
  // RuntimeError if they do not do, or for a side below 1 or above 32767.
  // The fill colour is 0xAARRGGBB; keep its top byte 0xff.
  ServerCanvas(xcb_connection_t* connection, const DrawTarget& target, int width, int height,
               std::uint32_t fill = kOpaqueBlack);
  // Frees the pixmap, its picture and the GC: destroy it before the
  // connection is closed.
  ~ServerCanvas();
  ServerCanvas(const ServerCanvas&) = delete;
  ServerCanvas& operator=(const ServerCanvas&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  PixelRect bounds() const { return {0, 0, width_, height_}; }
  xcb_pixmap_t pixmap() const { return pixmap_; }
  xcb_render_picture_t picture() const { return picture_; }

  // The picture with its top-left corner at (x, y): CopyArea if it is
  // opaque, else Composite OVER. The picture must come from a
  // ServerPictures of this canvas's depth and screen.
  void draw(const ServerPicture& picture, int x, int y);

  // A rectangle filled with one colour (0xAARRGGBB, top byte 0xff).
  void fill(const PixelRect& rect, std::uint32_t colour = kOpaqueBlack);

  // A rectangle of the window to copy again at the next present(): an
  // Expose event's x, y, width, height.
  void exposed(const PixelRect& rect);

  // Copies every rectangle drawn or exposed since the last present from
  // the canvas to the window (CopyArea, one a rectangle, the window's own
  // coordinates), forgets them and flushes the connection. The window
  // must have the canvas's depth and screen: the target's own window,
  // or another window of that depth there. With nothing pending it only
  // flushes.
  void present(xcb_window_t window);

  // The rectangles present() will copy: none lies inside another.
  const std::vector<PixelRect>& pendingRects() const { return pending_; }

 private:
  void touch(const PixelRect& rect);

  xcb_connection_t* connection_;
  int width_;
  int height_;
  ServerFormats formats_;
  xcb_pixmap_t pixmap_ = XCB_NONE;
  xcb_render_picture_t picture_ = XCB_NONE;
  xcb_gcontext_t gc_ = XCB_NONE;
  std::uint32_t gcForeground_ = 0;
  std::vector<PixelRect> pending_;
};

}  // namespace velmora
