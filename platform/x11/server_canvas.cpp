/*
 * Keeps a pixmap on the server as the lasting copy of a window's contents and tracks which parts
 * the window still lacks. Drawing and filling clip to the canvas, queue a request against the
 * pixmap and record the visible rectangle; an exposure only records, since the pixmap already
 * holds those pixels. Presenting copies the recorded rectangles, empties the list and flushes.
 */
#include "platform/x11/server_canvas.h"

#include <algorithm>
#include <string>

#include "platform/errors.h"

namespace velmora {

ServerCanvas::ServerCanvas(xcb_connection_t* connection, const DrawTarget& target, int width,
                           int height, std::uint32_t fill)
    : connection_(connection),
      width_(width),
      height_(height),
      formats_(serverFormats(connection, target)) {
  // Tested before the pixmap, GC and picture are made: the destructor does not run after a throw
  // here, so nothing would free them.
  if (width < 1 || height < 1 || width > PixelImage::kMostSide || height > PixelImage::kMostSide)
    throw RuntimeError("a canvas of " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels cannot be made");
  pixmap_ = newId(connection_);
  xcb_create_pixmap(connection_, target.depth, pixmap_, target.window, width, height);
  gc_ = newId(connection_);
  gcForeground_ = fill;
  // The values must follow the order of the mask's bits, foreground first. The 0 stops the server
  // answering each CopyArea through this GC with an exposure event.
  const std::uint32_t values[] = {fill, 0};
  xcb_create_gc(connection_, gc_, pixmap_, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
  const xcb_rectangle_t all{0, 0, std::uint16_t(width), std::uint16_t(height)};
  xcb_poly_fill_rectangle(connection_, pixmap_, gc_, 1, &all);
  picture_ = newId(connection_);
  xcb_render_create_picture(connection_, picture_, pixmap_, formats_.target, 0, nullptr);
  touch(bounds());
}

ServerCanvas::~ServerCanvas() {
  xcb_render_free_picture(connection_, picture_);
  xcb_free_gc(connection_, gc_);
  xcb_free_pixmap(connection_, pixmap_);
}

void ServerCanvas::draw(const ServerPicture& picture, int x, int y) {
  const PixelRect placed{x, y, picture.width, picture.height};
  const PixelRect visible = placed.intersected(bounds());
  if (visible.empty()) return;
  // A picture placed at x = -30 has visible.x 0 and sourceX 30, so its first 30 columns are
  // skipped.
  const auto sourceX = std::int16_t(visible.x - x), sourceY = std::int16_t(visible.y - y);
  const auto left = std::int16_t(visible.x), top = std::int16_t(visible.y);
  const auto width = std::uint16_t(visible.width), height = std::uint16_t(visible.height);
  if (picture.opaque)
    xcb_copy_area(connection_, picture.pixmap, pixmap_, gc_, sourceX, sourceY, left, top, width,
                  height);
  else
    xcb_render_composite(connection_, XCB_RENDER_PICT_OP_OVER, picture.picture, XCB_NONE,
                         picture_, sourceX, sourceY, 0, 0, left, top, width, height);
  touch(visible);
}

void ServerCanvas::fill(const PixelRect& rect, std::uint32_t colour) {
  const PixelRect visible = rect.intersected(bounds());
  if (visible.empty()) return;
  // gcForeground_ mirrors the GC's colour on the server, so a run of fills in one colour sends no
  // GC change.
  if (colour != gcForeground_) {
    xcb_change_gc(connection_, gc_, XCB_GC_FOREGROUND, &colour);
    gcForeground_ = colour;
  }
  const xcb_rectangle_t area{std::int16_t(visible.x), std::int16_t(visible.y),
                             std::uint16_t(visible.width), std::uint16_t(visible.height)};
  xcb_poly_fill_rectangle(connection_, pixmap_, gc_, 1, &area);
  touch(visible);
}

void ServerCanvas::exposed(const PixelRect& rect) {
  const PixelRect visible = rect.intersected(bounds());
  if (!visible.empty()) touch(visible);
}

void ServerCanvas::touch(const PixelRect& rect) {
  for (const PixelRect& known : pending_)
    if (known.contains(rect)) return;
  // With this and the test above, no pending rectangle lies inside another.
  std::erase_if(pending_, [&](const PixelRect& known) { return rect.contains(known); });
  pending_.push_back(rect);
  // The 33rd rectangle collapses the list to one bounding box, which may also cover undrawn areas;
  // copying those merely repeats the canvas's own pixels.
  if (pending_.size() > kMostPendingRects) {
    PixelRect all;
    for (const PixelRect& known : pending_) all = all.united(known);
    pending_.assign(1, all);
  }
}

void ServerCanvas::present(xcb_window_t window) {
  // Every pending rectangle was clipped to the canvas before touch(), so its values fit the 16-bit
  // fields.
  for (const PixelRect& rect : pending_)
    xcb_copy_area(connection_, pixmap_, window, gc_, std::int16_t(rect.x), std::int16_t(rect.y),
                  std::int16_t(rect.x), std::int16_t(rect.y), std::uint16_t(rect.width),
                  std::uint16_t(rect.height));
  pending_.clear();
  xcb_flush(connection_);
}

}  // namespace velmora
