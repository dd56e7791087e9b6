/*
 * Keeps pixels in 32-bit DIB sections, which GDI draws into through a device context and the CPU
 * reaches through a pointer. A PictureBitmap owns one such bitmap, selected into a DC only for the
 * length of one copy. Canvas keeps its own bitmap selected in dc_ from the first successful fit on
 * and uses source_ for the picture being drawn. Call fit before draw: without a bitmap, draw
 * changes nothing and pixel gives CLR_INVALID.
 */
#include "platform/win32/canvas.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/errors.h"

namespace velmora::win32 {
namespace {

HBITMAP makeDib(int width, int height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace

PictureBitmap::PictureBitmap(int width, int height, bool opaque)
    : width_(width), height_(height), opaque_(opaque) {
  void* bits = nullptr;
  if (width > 0 && height > 0) bitmap_ = makeDib(width_, height_, &bits);
  if (!bitmap_ || !bits) throw RuntimeError("cannot make a bitmap for a picture");
}

// The private constructor has made the DIB or thrown before this body runs, so bmBits points at
// its pixels. The picture's pixels must fill no more than width * height * 4 bytes, top row first;
// 32-bit rows have no padding, so one copy does.
PictureBitmap::PictureBitmap(const DecodedPicture& picture)
    : PictureBitmap(picture.width, picture.height, picture.opaque) {
  BITMAP dib{};
  GetObjectA(bitmap_, sizeof dib, &dib);
  std::memcpy(dib.bmBits, picture.pixels.data(), picture.pixels.size());
  GdiFlush();
}

std::unique_ptr<PictureBitmap> PictureBitmap::scaledTo(int width, int height) const {
  std::unique_ptr<PictureBitmap> copy(new PictureBitmap(width, height, opaque_));
  HDC from = CreateCompatibleDC(nullptr);
  HDC to = CreateCompatibleDC(nullptr);
  const HGDIOBJ fromBefore = SelectObject(from, bitmap_);
  const HGDIOBJ toBefore = SelectObject(to, copy->bitmap_);
  SetStretchBltMode(to, HALFTONE);
  SetBrushOrgEx(to, 0, 0, nullptr);
  const bool scaled = StretchBlt(to, 0, 0, width, height, from, 0, 0, width_, height_, SRCCOPY);
  // A bitmap can be selected into only one DC at a time, so both are released here for later
  // drawing.
  SelectObject(from, fromBefore);
  SelectObject(to, toBefore);
  DeleteDC(from);
  DeleteDC(to);
  GdiFlush();
  if (!scaled) throw RuntimeError("cannot scale a picture");
  return copy;
}

PictureBitmap::~PictureBitmap() {
  if (bitmap_) DeleteObject(bitmap_);
}

Canvas::Canvas() {
  dc_ = CreateCompatibleDC(nullptr);
  source_ = CreateCompatibleDC(nullptr);
}

Canvas::~Canvas() {
  if (original_) SelectObject(dc_, original_);
  if (bitmap_) DeleteObject(bitmap_);
  if (dc_) DeleteDC(dc_);
  if (source_) DeleteDC(source_);
}

void Canvas::fit(int width, int height, COLORREF fill) {
  if (bitmap_ && width == width_ && height == height_) return;
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
    throw RuntimeError("cannot make a canvas of " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels");
  void* bits = nullptr;
  // Made before the old bitmap is released, so that a failure throws with the canvas still as it
  // was.
  HBITMAP made = makeDib(width, height, &bits);
  if (!made || !bits)
    throw RuntimeError("cannot make a canvas of " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels");
  // GDI does not delete a bitmap while a DC holds it, so the DC's first bitmap goes back in
  // beforehand; the SelectObject below then returns that one again.
  if (original_) SelectObject(dc_, original_);
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = made;
  bits_ = static_cast<std::uint32_t*>(bits);
  width_ = width;
  height_ = height;
  original_ = SelectObject(dc_, bitmap_);
  // COLORREF has red in its lowest byte, the DIB has blue there: RGB(255, 128, 0) becomes
  // 0xffff8000.
  const std::uint32_t value = 0xff000000u | (std::uint32_t(GetRValue(fill)) << 16) |
                              (std::uint32_t(GetGValue(fill)) << 8) | GetBValue(fill);
  std::fill(bits_, bits_ + std::size_t(width) * height, value);
}

RECT Canvas::draw(const PictureBitmap& picture, int x, int y, int width, int height) {
  RECT changed{0, 0, 0, 0};
  if (!bitmap_ || width <= 0 || height <= 0) return changed;
  const RECT target{x, y, x + width, y + height};
  const RECT whole{0, 0, width_, height_};
  // On an 800 x 600 canvas, a 100 x 50 picture at (-10, 20) gives the changed part {0, 20, 90,
  // 70}.
  if (!IntersectRect(&changed, &target, &whole)) return RECT{0, 0, 0, 0};
  const HGDIOBJ before = SelectObject(source_, picture.bitmap());
  bool drawn;
  if (picture.opaque()) {
    if (width == picture.width() && height == picture.height()) {
      drawn = BitBlt(dc_, x, y, width, height, source_, 0, 0, SRCCOPY);
    } else {
      SetStretchBltMode(dc_, HALFTONE);
      SetBrushOrgEx(dc_, 0, 0, nullptr);
      drawn = StretchBlt(dc_, x, y, width, height, source_, 0, 0, picture.width(),
                         picture.height(), SRCCOPY);
    }
  } else {
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    drawn = AlphaBlend(dc_, x, y, width, height, source_, 0, 0, picture.width(),
                       picture.height(), blend);
  }
  SelectObject(source_, before);
  // GDI may still hold the drawing in its batch, while pixel reads bits_ directly.
  GdiFlush();
  if (!drawn) throw RuntimeError("cannot draw a picture on the canvas");
  return changed;
}

COLORREF Canvas::pixel(int x, int y) const {
  if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  const std::uint32_t value = bits_[std::size_t(y) * width_ + x];
  return RGB((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
}

}  // namespace velmora::win32
