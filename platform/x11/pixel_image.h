// A picture in memory, as the X server takes it: 32 bits a pixel, each
// pixel one native-endian std::uint32_t 0xAARRGGBB, rows top first and
// packed (a row is width pixels, no padding). That is a ZPixmap of depth
// 24 (x8r8g8b8) or 32 (a8r8g8b8) on a server of the host's byte order.
//
// An opaque picture (a JPEG) has 0xff in the top byte of every pixel, as
// the X byte of a depth-24 pixmap must be where a compositor takes it for
// alpha. A picture with alpha (an icon)
// is premultiplied: no channel exceeds the alpha.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace velmora {

// A rectangle of device pixels.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  bool contains(const PixelRect& other) const;
  PixelRect intersected(const PixelRect& other) const;  // empty if none
  PixelRect united(const PixelRect& other) const;       // the bounding box
  bool operator==(const PixelRect&) const = default;
};

enum class PixelAlpha {
  opaque,         // x8r8g8b8, top byte 0xff
  premultiplied,  // a8r8g8b8, premultiplied
};

class PixelImage {
 public:
  // The largest side and number of pixels a picture may have: an X
  // pixmap's sides are 16-bit, and a picture beyond this many pixels is
  // a damaged file's claim, not art.
  static constexpr int kMostSide = 32767;
  static constexpr std::int64_t kMostPixels = std::int64_t(1) << 27;  // 512 MiB

  PixelImage() = default;
  // Pixels not yet set. Throws RuntimeError for a side below 1 or above
  // kMostSide, or more than kMostPixels pixels.
  PixelImage(int width, int height, PixelAlpha alpha);

  int width() const { return width_; }
  int height() const { return height_; }
  PixelAlpha alpha() const { return alpha_; }
  bool opaque() const { return alpha_ == PixelAlpha::opaque; }
  bool isNull() const { return !pixels_; }
  std::size_t pixelCount() const { return std::size_t(width_) * std::size_t(height_); }
  std::size_t byteCount() const { return pixelCount() * 4; }

  std::uint32_t* data() { return pixels_.get(); }
  const std::uint32_t* data() const { return pixels_.get(); }
  std::uint32_t* row(int y) { return pixels_.get() + std::size_t(y) * std::size_t(width_); }
  const std::uint32_t* row(int y) const {
    return pixels_.get() + std::size_t(y) * std::size_t(width_);
  }
  std::span<std::uint32_t> pixels() { return {pixels_.get(), pixelCount()}; }
  std::span<const std::uint32_t> pixels() const { return {pixels_.get(), pixelCount()}; }
  std::uint32_t pixel(int x, int y) const { return row(y)[x]; }

 private:
  int width_ = 0;
  int height_ = 0;
  PixelAlpha alpha_ = PixelAlpha::opaque;
  std::unique_ptr<std::uint32_t[]> pixels_;
};

}  // namespace velmora
