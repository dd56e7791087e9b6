#include "platform/qt/changed_pixels.h"

#include <algorithm>

namespace velmora {
namespace {

// Twenty balls of 64 x 64 pixels and the patch under them, many times
// over; a whole screen is never kept.
constexpr qint64 kMostKeptBytes = 256 * 1024;

// The smallest rectangle holding every pixel of area that differs between
// the canvas and was, which holds area's pixels from before; empty if
// none does.
QRect differing(const QImage& canvas, const QRect& area, const QImage& was) {
  int top = -1, bottom = -1, left = area.width(), right = -1;
  for (int y = 0; y < area.height(); ++y) {
    const auto* now = reinterpret_cast<const quint32*>(canvas.constScanLine(area.y() + y)) + area.x();
    const auto* before = reinterpret_cast<const quint32*>(was.constScanLine(y));
    if (std::equal(now, now + area.width(), before)) continue;
    if (top < 0) top = y;
    bottom = y;
    const auto first = std::mismatch(now, now + area.width(), before).first - now;
    int last = area.width() - 1;
    while (now[last] == before[last]) --last;
    left = std::min(left, int(first));
    right = std::max(right, last);
  }
  if (top < 0) return QRect();
  return QRect(area.x() + left, area.y() + top, right - left + 1, bottom - top + 1);
}

}  // namespace

void ChangedPixels::keepBefore(const QImage& canvas, const QRegion& area) {
  const QRegion fresh = area - drawn_;
  drawn_ += area;
  if (gaveUp_) return;
  for (const QRect& r : fresh) {
    keptBytes_ += qint64(r.width()) * r.height() * 4;
    if (keptBytes_ > kMostKeptBytes) {
      gaveUp_ = true;
      kept_.clear();
      return;
    }
    kept_.push_back({r, canvas.copy(r)});
  }
}

void ChangedPixels::allChange(const QRegion& area) {
  drawn_ += area;
  gaveUp_ = true;
  kept_.clear();
}

QRegion ChangedPixels::changed(const QImage& canvas) const {
  if (gaveUp_) return drawn_;
  QRegion result;
  for (const Kept& kept : kept_) result += differing(canvas, kept.area, kept.pixels);
  return result;
}

void ChangedPixels::clear() {
  kept_.clear();
  drawn_ = QRegion();
  keptBytes_ = 0;
  gaveUp_ = false;
}

}  // namespace velmora
