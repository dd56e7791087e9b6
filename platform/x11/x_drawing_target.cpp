/*
 * Establishes that a window takes one fixed pixel layout, 32 bits a pixel with red, green and blue
 * in known places, and sends images in that layout. The depth and visual from describeWindow go
 * into serverFormats, whose byte order and size limit then steer putPixels. Whatever is tested
 * here fails with RuntimeError before any pixel is sent. The PutImage requests are unchecked, so a
 * server error about one of them arrives later through the connection and not from putPixels.
 */
#include "platform/x11/x_drawing_target.h"

#include <xcb/xcb_renderutil.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace velmora {
namespace {

// Frees an xcb reply on every way out, including a throw; a null reply is harmless, as free
// ignores it.
template <class T>
struct Freed {
  T* reply;
  ~Freed() { std::free(reply); }
};

// The PutImage request's fixed part, in bytes.
constexpr std::size_t kPutImageHeader = 24;

const xcb_visualtype_t* findVisual(const xcb_setup_t* setup, xcb_visualid_t visual,
                                   std::uint8_t depth) {
  // Goes through every screen, because a window given from outside need not be on the default one.
  for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen))
    for (auto d = xcb_screen_allowed_depths_iterator(screen.data); d.rem; xcb_depth_next(&d)) {
      if (d.data->depth != depth) continue;
      for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
        if (v.data->visual_id == visual) return v.data;
    }
  return nullptr;
}

// A row of 32-bit pixels always ends on a 32-bit boundary, so with a pad of at most 32 no filler
// bytes are needed and rows can be sent back to back.
bool takes32Bits(const xcb_setup_t* setup, std::uint8_t depth) {
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
    if (f.data->depth == depth)
      return f.data->bits_per_pixel == 32 && f.data->scanline_pad <= 32;
  return false;
}

}  // namespace

DrawTarget describeWindow(xcb_connection_t* connection, xcb_window_t window) {
  // Both requests go out before either reply is awaited, which makes this one round trip instead
  // of two.
  const auto geometryCookie = xcb_get_geometry(connection, window);
  const auto attributesCookie = xcb_get_window_attributes(connection, window);
  const Freed<xcb_get_geometry_reply_t> geometry{
      xcb_get_geometry_reply(connection, geometryCookie, nullptr)};
  const Freed<xcb_get_window_attributes_reply_t> attributes{
      xcb_get_window_attributes_reply(connection, attributesCookie, nullptr)};
  if (!geometry.reply || !attributes.reply)
    throw RuntimeError("the X window " + std::to_string(window) + " does not exist");
  return {window, geometry.reply->depth, attributes.reply->visual};
}

ServerFormats serverFormats(xcb_connection_t* connection, const DrawTarget& target) {
  // Has to come first: on a broken connection xcb_get_setup returns null, and the checks below
  // read through it.
  if (xcb_connection_has_error(connection)) throw RuntimeError("the X connection is broken");
  const xcb_setup_t* setup = xcb_get_setup(connection);
  if (target.depth != 24 && target.depth != 32)
    throw RuntimeError("a window of depth " + std::to_string(target.depth) +
                       " is not drawn into (24 or 32 only)");
  const xcb_visualtype_t* visual = findVisual(setup, target.visual, target.depth);
  if (!visual ||
      (visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR &&
       visual->_class != XCB_VISUAL_CLASS_DIRECT_COLOR) ||
      visual->red_mask != 0xff0000 || visual->green_mask != 0xff00 || visual->blue_mask != 0xff)
    throw RuntimeError("the window's visual is not 8-bit true colour in the order red, green, blue");
  // Depth 32 is tested even for a target of depth 24, since pictures with alpha are sent at depth
  // 32.
  if (!takes32Bits(setup, target.depth) || !takes32Bits(setup, 32))
    throw RuntimeError("the X server's images do not take 32 bits a pixel");

  const xcb_query_extension_reply_t* render = xcb_get_extension_data(connection, &xcb_render_id);
  if (!render || !render->present) throw RuntimeError("the X server has no RENDER extension");
  // The formats belong to the library's cache, so unlike the replies above they are not freed
  // here.
  const xcb_render_query_pict_formats_reply_t* formats = xcb_render_util_query_formats(connection);
  if (!formats) throw RuntimeError("the X server's RENDER formats cannot be read");
  const xcb_render_pictvisual_t* visualFormat =
      xcb_render_util_find_visual_format(formats, target.visual);
  const xcb_render_pictforminfo_t* argb =
      xcb_render_util_find_standard_format(formats, XCB_PICT_STANDARD_ARGB_32);
  if (!visualFormat || !argb) throw RuntimeError("the X server has no RENDER format to draw with");

  ServerFormats out;
  out.target = visualFormat->format;
  out.argb32 = argb->id;
  const bool serverLittle = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
  // Two little-endian or two big-endian sides give false; a little-endian host with an MSB-first
  // server gives true.
  out.swapBytes = serverLittle != (std::endian::native == std::endian::little);
  // The limit is counted in units of four bytes: 65535 units are 262140 bytes.
  out.mostRequestBytes = std::size_t(xcb_get_maximum_request_length(connection)) * 4;
  return out;
}

std::uint32_t newId(xcb_connection_t* connection) {
  const std::uint32_t id = xcb_generate_id(connection);
  // xcb_generate_id signals failure with all bits set, which must not be used as an id.
  if (id == std::uint32_t(-1)) throw RuntimeError("the X connection is broken");
  return id;
}

std::size_t putPixels(xcb_connection_t* connection, xcb_drawable_t drawable, xcb_gcontext_t gc,
                      std::uint8_t depth, const PixelImage& image, const ServerFormats& formats,
                      int x, int y) {
  // The image must be at least one pixel wide, as rowBytes is a divisor below.
  const std::size_t rowBytes = std::size_t(image.width()) * 4;
  const std::size_t room =
      formats.mostRequestBytes > kPutImageHeader ? formats.mostRequestBytes - kPutImageHeader : 0;
  // With a limit of 262140 bytes, room is 262116; a row of 1920 pixels takes 7680, so 34 rows fit.
  // An image 1080 rows high then goes out as 31 requests of 34 rows and one of 26.
  const int rowsPerRequest = int(std::min<std::size_t>(room / rowBytes, image.height()));
  if (rowsPerRequest < 1) throw RuntimeError("a picture's row is longer than an X request may be");
  std::vector<std::uint32_t> swapped;
  std::size_t sent = 0;
  for (int top = 0; top < image.height(); top += rowsPerRequest) {
    const int rows = std::min(rowsPerRequest, image.height() - top);
    // One pointer serves the whole band, which relies on the image's rows lying in memory without
    // gaps.
    const std::uint32_t* pixels = image.row(top);
    const std::size_t count = std::size_t(rows) * image.width();
    if (formats.swapBytes) {
      // The image is const, so the swap works on a copy, turning 0xff102030 into 0x302010ff. The
      // buffer is reused from band to band.
      swapped.assign(pixels, pixels + count);
      for (std::uint32_t& p : swapped) p = __builtin_bswap32(p);
      pixels = swapped.data();
    }
    // xcb has copied or written out the data when this returns, so the next band may overwrite
    // swapped.
    xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc, image.width(), rows, x,
                  y + top, 0, depth, std::uint32_t(count * 4),
                  reinterpret_cast<const std::uint8_t*>(pixels));
    sent += count * 4;
  }
  return sent;
}

}  // namespace velmora
