#include "platform/qt/changed_pixels.h"

#include "platform/qt/pixel_differences.h"

namespace velmora {
namespace {

// Twenty balls of 64 x 64 pixels and the patch under them, many times
// over; a whole screen is never kept.
constexpr qint64 kMostKeptBytes = 256 * 1024;

}  // namespace

void ChangedPixels::keepBefore(const QImage& canvas, const QRegion& area) {
  const QRegion fresh = area - drawn_;
  drawn_ += area;
  if (gaveUp_) return;
  // Counted before anything is copied: a frame of the head or the mouth is
  // past the limit at once, and copying its first part would be for
  // nothing.
  for (const QRect& r : fresh) keptBytes_ += qint64(r.width()) * r.height() * 4;
  if (keptBytes_ > kMostKeptBytes) {
    gaveUp_ = true;
    kept_.clear();
    return;
  }
  for (const QRect& r : fresh) kept_.push_back({r, canvas.copy(r)});
}

void ChangedPixels::allChange(const QRegion& area) {
  drawn_ += area;
  gaveUp_ = true;
  kept_.clear();
}

void ChangedPixels::differs(const QRegion& area) {
  drawn_ += area;
  differs_ += area;
}

QRegion ChangedPixels::changed(const QImage& canvas) const {
  if (gaveUp_) return drawn_;
  QRegion result = differs_;
  // One band the height of the area: the smallest rectangle around its
  // differing pixels.
  for (const Kept& kept : kept_)
    result += differingBands(kept.pixels, canvas, kept.area, kept.area.height());
  return result;
}

void ChangedPixels::clear() {
  kept_.clear();
  drawn_ = QRegion();
  differs_ = QRegion();
  keptBytes_ = 0;
  gaveUp_ = false;
}

}  // namespace velmora
