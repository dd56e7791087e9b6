/*
 * Rectangle arithmetic used for clipping and for tracking what to repaint, and the constructor
 * that allocates a picture's pixels. Right and bottom edges are exclusive and are summed in 64
 * bits, because x + width can pass the range of int.
 */
#include "platform/x11/pixel_image.h"

#include <algorithm>
#include <string>

#include "platform/errors.h"

namespace velmora {

// An empty rectangle is never contained, wherever it lies; two equal non-empty ones contain each
// other.
bool PixelRect::contains(const PixelRect& other) const {
  return !other.empty() && other.x >= x && other.y >= y &&
         std::int64_t(other.x) + other.width <= std::int64_t(x) + width &&
         std::int64_t(other.y) + other.height <= std::int64_t(y) + height;
}

PixelRect PixelRect::intersected(const PixelRect& other) const {
  const std::int64_t left = std::max(x, other.x), top = std::max(y, other.y);
  const std::int64_t right = std::min(std::int64_t(x) + width, std::int64_t(other.x) + other.width);
  const std::int64_t bottom =
      std::min(std::int64_t(y) + height, std::int64_t(other.y) + other.height);
  // Rectangles that merely touch share no pixel: x 0, width 10 against x 10 gives left 10 and
  // right 10, hence the empty default.
  if (right <= left || bottom <= top) return {};
  return {int(left), int(top), int(right - left), int(bottom - top)};
}

PixelRect PixelRect::united(const PixelRect& other) const {
  if (empty()) return other;
  if (other.empty()) return *this;
  const int left = std::min(x, other.x), top = std::min(y, other.y);
  const std::int64_t right = std::max(std::int64_t(x) + width, std::int64_t(other.x) + other.width);
  const std::int64_t bottom =
      std::max(std::int64_t(y) + height, std::int64_t(other.y) + other.height);
  return {left, top, int(right - left), int(bottom - top)};
}

PixelImage::PixelImage(int width, int height, PixelAlpha alpha)
    : width_(width), height_(height), alpha_(alpha) {
  // Both limits matter: 32767 x 32767 passes the side test but, at 1073676289 pixels, exceeds
  // kMostPixels (134217728).
  if (width < 1 || height < 1 || width > kMostSide || height > kMostSide ||
      std::int64_t(width) * height > kMostPixels)
    throw RuntimeError("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels is beyond what can be drawn");
  pixels_ = std::make_unique_for_overwrite<std::uint32_t[]>(pixelCount());
}

}  // namespace velmora
