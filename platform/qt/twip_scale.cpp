#include "platform/qt/twip_scale.h"

#include <QScreen>
#include <cmath>

namespace velmora {
namespace {

constexpr double kTwipsPerInch = 1440;

int roundToPixel(double value) { return static_cast<int>(std::floor(value + 0.5)); }

}  // namespace

TwipScale::TwipScale(double logicalDpiX, double logicalDpiY, double devicePixelRatio)
    : pixelsPerTwipX_(logicalDpiX * devicePixelRatio / kTwipsPerInch),
      pixelsPerTwipY_(logicalDpiY * devicePixelRatio / kTwipsPerInch),
      devicePixelRatio_(devicePixelRatio) {}

TwipScale TwipScale::of(const QScreen& screen) {
  return TwipScale(screen.logicalDotsPerInchX(), screen.logicalDotsPerInchY(),
                   screen.devicePixelRatio());
}

QPoint TwipScale::devicePoint(double xTwips, double yTwips) const {
  return QPoint(roundToPixel(xTwips * pixelsPerTwipX_),
                roundToPixel(yTwips * pixelsPerTwipY_));
}

QSize TwipScale::deviceSize(double widthTwips, double heightTwips) const {
  return QSize(roundToPixel(widthTwips * pixelsPerTwipX_),
               roundToPixel(heightTwips * pixelsPerTwipY_));
}

QSize TwipScale::naturalDeviceSize(QSize logicalPixels) const {
  return QSize(roundToPixel(logicalPixels.width() * devicePixelRatio_),
               roundToPixel(logicalPixels.height() * devicePixelRatio_));
}

QSizeF screenSizeTwips(const QScreen& screen) { return sizeTwips(QSizeF(screen.size()), screen); }

QSizeF sizeTwips(QSizeF logicalPixels, const QScreen& screen) {
  return QSizeF(std::round(logicalPixels.width() * kTwipsPerInch / screen.logicalDotsPerInchX()),
                std::round(logicalPixels.height() * kTwipsPerInch / screen.logicalDotsPerInchY()));
}

QSize screenDeviceSize(const QScreen& screen) {
  const double ratio = screen.devicePixelRatio();
  return QSize(roundToPixel(screen.size().width() * ratio),
               roundToPixel(screen.size().height() * ratio));
}

}  // namespace velmora
