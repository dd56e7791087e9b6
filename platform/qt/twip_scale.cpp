/*
 * Converts between twips, logical pixels and device pixels. A TwipScale keeps the DPI and ratio it
 * was made with, so a screen that changes needs a new one; the free functions ask the screen at
 * each call. Points, sizes and rectangles share one conversion per axis.
 */
#include "platform/qt/twip_scale.h"

#include <QScreen>
#include <cmath>

#include "platform/twips.h"

namespace velmora {
namespace {

// Halves go up, below zero too: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
int roundToPixel(double value) { return static_cast<int>(std::floor(value + 0.5)); }

}  // namespace

// 96 DPI at a ratio of 2 makes 192 device dots an inch.
TwipScale::TwipScale(double logicalDpiX, double logicalDpiY, double devicePixelRatio)
    : dotsX_(logicalDpiX * devicePixelRatio),
      dotsY_(logicalDpiY * devicePixelRatio),
      devicePixelRatio_(devicePixelRatio) {}

TwipScale TwipScale::of(const QScreen& screen) {
  return TwipScale(screen.logicalDotsPerInchX(), screen.logicalDotsPerInchY(),
                   screen.devicePixelRatio());
}

// A ratio of 1 keeps the results in logical pixels.
TwipScale TwipScale::logical(const QScreen& screen) {
  return TwipScale(screen.logicalDotsPerInchX(), screen.logicalDotsPerInchY(), 1);
}

// As every runtime draws (platform/twips.h).
int TwipScale::toPixelsX(double twips) const { return twipsToPixels(twips, dotsX_); }
int TwipScale::toPixelsY(double twips) const { return twipsToPixels(twips, dotsY_); }

QPoint TwipScale::devicePoint(double xTwips, double yTwips) const {
  return QPoint(toPixelsX(xTwips), toPixelsY(yTwips));
}

QSize TwipScale::deviceSize(double widthTwips, double heightTwips) const {
  return QSize(toPixelsX(widthTwips), toPixelsY(heightTwips));
}

// Place and size are converted apart, so a picture keeps its pixel size wherever it lies.
QRect TwipScale::deviceRect(double leftTwips, double topTwips, double widthTwips,
                            double heightTwips) const {
  return QRect(devicePoint(leftTwips, topTwips), deviceSize(widthTwips, heightTwips));
}

// DPI plays no part: 33 pixels at a ratio of 1.5 are 49.5, so 50.
QSize TwipScale::naturalDeviceSize(QSize logicalPixels) const {
  return QSize(roundToPixel(logicalPixels.width() * devicePixelRatio_),
               roundToPixel(logicalPixels.height() * devicePixelRatio_));
}

QSizeF screenSizeTwips(const QScreen& screen) { return sizeTwips(QSizeF(screen.size()), screen); }

// The ratio cancels out here, as size and DPI are both logical: 1920 pixels at 96 DPI are 28800
// twips.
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
