// The saver window's persistent canvas: a 32-bit top-down DIB section at
// device pixels, which every drawing goes to and WM_PAINT copies from.
// Pictures are drawn from DIB sections of their own: opaque ones with
// StretchBlt in HALFTONE mode, those with transparency (the markers) with
// AlphaBlend of their premultiplied pixels, so transparent pixels leave the
// canvas unchanged.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/win32/picture_decoder.h"

namespace velmora::win32 {

// A decoded picture in a DIB section, ready to be drawn.
class PictureBitmap {
 public:
  explicit PictureBitmap(const DecodedPicture& picture);
  ~PictureBitmap();
  PictureBitmap(const PictureBitmap&) = delete;
  PictureBitmap& operator=(const PictureBitmap&) = delete;

  // A copy of this opaque picture at another size, scaled with StretchBlt
  // in HALFTONE mode, so that each pixel averages the ones it stands for.
  // Throws RuntimeError when no such bitmap can be made.
  std::unique_ptr<PictureBitmap> scaledTo(int width, int height) const;

  HBITMAP bitmap() const { return bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool opaque() const { return opaque_; }

 private:
  PictureBitmap(int width, int height, bool opaque);

  HBITMAP bitmap_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool opaque_ = true;
};

class Canvas {
 public:
  Canvas();
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Makes the canvas this size, filled with the colour, unless it already
  // is this size (then it keeps what it shows). Throws RuntimeError when
  // no such bitmap can be made.
  void fit(int width, int height, COLORREF fill);

  bool empty() const { return !bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }
  HDC dc() const { return dc_; }

  // Draws the picture stretched to the rectangle; gives the part of the
  // canvas that changed (empty when the rectangle misses it).
  RECT draw(const PictureBitmap& picture, int x, int y, int width, int height);

  // The colour of one canvas pixel (for tests and checks).
  COLORREF pixel(int x, int y) const;

 private:
  HDC dc_ = nullptr;
  HDC source_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ original_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace velmora::win32
