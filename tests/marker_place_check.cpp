// Finds the hand markers in a screenshot of the running saver.
//
// Usage: marker_place_check SHOT.png HOLDER X Y [HOLDER X Y ...]
// HOLDER is 1, 2 or 3 (Image1 hour, Image2 minute, Image3 second), X and Y
// the expected top-left corner in screen pixels (fractions allowed). Each
// marker is searched within 4 pixels of its place by comparing the
// screenshot with the marker's own opaque pixels; the best match must lie
// within 1 pixel of the expected corner and match nearly exactly.
#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "assets/asset_table.h"
#include "platform/qt/asset_path.h"

namespace {

// The marker picture of holder 1, 2 or 3 (Image1, Image2, Image3) as the
// program embeds it; a null image for any other number.
QImage markerPicture(int holderNumber) {
  if (holderNumber < 1 || holderNumber > 3) return {};
  const velmora::Holder holder = holderNumber == 1   ? velmora::Holder::Image1
                                 : holderNumber == 2 ? velmora::Holder::Image2
                                                     : velmora::Holder::Image3;
  const auto asset = velmora::assets::findPicture(holder, 0);
  if (!asset) return {};
  return QImage(velmora::assetPath(asset->file)).convertToFormat(QImage::Format_ARGB32);
}

// Mean absolute difference over the marker's opaque pixels, per channel.
double difference(const QImage& shot, const QImage& marker, int left, int top) {
  double sum = 0;
  int count = 0;
  for (int y = 0; y < marker.height(); ++y)
    for (int x = 0; x < marker.width(); ++x) {
      const QRgb m = marker.pixel(x, y);
      if (qAlpha(m) < 255) continue;
      if (!shot.valid(left + x, top + y)) return std::numeric_limits<double>::max();
      const QRgb s = shot.pixel(left + x, top + y);
      sum += std::abs(qRed(m) - qRed(s)) + std::abs(qGreen(m) - qGreen(s)) +
             std::abs(qBlue(m) - qBlue(s));
      count += 3;
    }
  return count ? sum / count : std::numeric_limits<double>::max();
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 5 || (argc - 2) % 3 != 0) {
    std::fprintf(stderr, "usage: %s SHOT.png HOLDER X Y ...\n", argv[0]);
    return 2;
  }
  const QImage shot = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
  if (shot.isNull()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  bool allFound = true;
  for (int i = 2; i + 2 < argc; i += 3) {
    const int holder = std::atoi(argv[i]);
    const double expectedX = std::atof(argv[i + 1]);
    const double expectedY = std::atof(argv[i + 2]);
    const QImage marker = markerPicture(holder);
    if (marker.isNull()) {
      std::fprintf(stderr, "no marker picture for holder %s\n", argv[i]);
      return 2;
    }
    double best = std::numeric_limits<double>::max();
    int bestX = 0, bestY = 0;
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx) {
        const int x = static_cast<int>(std::lround(expectedX)) + dx;
        const int y = static_cast<int>(std::lround(expectedY)) + dy;
        const double d = difference(shot, marker, x, y);
        if (d < best) best = d, bestX = x, bestY = y;
      }
    const bool placed = std::abs(bestX - expectedX) <= 1.0 && std::abs(bestY - expectedY) <= 1.0;
    const bool matches = best < 2.0;
    std::printf("Image%d expected (%.2f, %.2f) found (%d, %d) difference %.2f %s\n", holder,
                expectedX, expectedY, bestX, bestY, best, placed && matches ? "ok" : "WRONG");
    allFound = allFound && placed && matches;
  }
  return allFound ? 0 : 1;
}
