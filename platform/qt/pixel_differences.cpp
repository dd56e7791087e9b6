/*
 * Rows equal to the canvas are skipped whole; the others widen their band's box, which can
 * therefore hold equal pixels too.
 */
#include "platform/qt/pixel_differences.h"

#include <algorithm>

namespace velmora {

QRegion differingBands(const QImage& pixels, const QImage& canvas, const QRect& target,
                       int bandRows) {
  const QRect compared = target & canvas.rect();
  const int width = compared.width();
  const int pixelsLeft = compared.left() - target.left();
  QRegion changed;
  for (int bandTop = compared.top(); bandTop <= compared.bottom(); bandTop += bandRows) {
    const int bandBottom = std::min(bandTop + bandRows - 1, compared.bottom());
    // left starts past the last column and right before the first, so the first differing row sets
    // both; top stays -1 while the band is equal.
    int left = width, right = -1, top = -1, bottom = -1;
    for (int y = bandTop; y <= bandBottom; ++y) {
      const auto* drawn =
          reinterpret_cast<const quint32*>(pixels.constScanLine(y - target.top())) + pixelsLeft;
      const auto* there = reinterpret_cast<const quint32*>(canvas.constScanLine(y)) + compared.left();
      if (std::equal(drawn, drawn + width, there)) continue;
      // The rows are known to differ here, so both scans stop at a differing pixel before leaving
      // the row.
      int first = 0, last = width - 1;
      while (drawn[first] == there[first]) ++first;
      while (drawn[last] == there[last]) --last;
      left = std::min(left, first);
      right = std::max(right, last);
      if (top < 0) top = y;
      bottom = y;
    }
    if (top >= 0)
      changed += QRect(QPoint(compared.left() + left, top), QPoint(compared.left() + right, bottom));
  }
  return changed;
}

}  // namespace velmora
