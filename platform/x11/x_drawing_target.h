// The window a canvas is shown in, and what the drawing layer needs to
// know of the X server to draw for it.
#pragma once

#include <xcb/render.h>
#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>

#include "platform/x11/pixel_image.h"

namespace velmora {

// A window drawn into: the saver's own or, in hack mode, the daemon's. A
// canvas and the pictures drawn into it have the window's depth and are
// made on the window's screen.
struct DrawTarget {
  xcb_window_t window = XCB_NONE;
  std::uint8_t depth = 0;
  xcb_visualid_t visual = 0;
};

// The window's depth and visual, asked of the server (one round trip).
// Throws RuntimeError if there is no such window.
DrawTarget describeWindow(xcb_connection_t* connection, xcb_window_t window);

// --- For the layer's own use (server_canvas.cpp, server_pictures.cpp) -----

// What the layer checks once of the server for a target: RENDER is there,
// the target is of depth 24 or 32 with a true-colour visual of the masks
// 0xff0000, 0xff00, 0xff, images of depths 24 and 32 take 32 bits a
// pixel, and the formats of RENDER's pictures. Throws RuntimeError when
// one fails. The RENDER formats are asked once a connection
// (xcb-render-util keeps them).
struct ServerFormats {
  xcb_render_pictformat_t target = 0;  // the target visual's RENDER format
  xcb_render_pictformat_t argb32 = 0;  // PICT_STANDARD_ARGB_32
  bool swapBytes = false;              // the server's image byte order is not the host's
  std::size_t mostRequestBytes = 0;    // with BIG-REQUESTS where the server has it
};
ServerFormats serverFormats(xcb_connection_t* connection, const DrawTarget& target);

// A new X resource id; throws RuntimeError when the connection has broken.
std::uint32_t newId(xcb_connection_t* connection);

// Sends the pixels into a drawable of depth 24 (an opaque picture) or 32
// with plain PutImage requests of whole rows, each below the server's
// largest request. Returns the pixel bytes sent.
std::size_t putPixels(xcb_connection_t* connection, xcb_drawable_t drawable, xcb_gcontext_t gc,
                      std::uint8_t depth, const PixelImage& image, const ServerFormats& formats,
                      int x = 0, int y = 0);

}  // namespace velmora
