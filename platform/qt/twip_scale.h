// Twips to device pixels for one screen.
//
// A twip is 1/1440 inch of the screen's logical resolution, and the canvas
// holds device pixels, so a length of t twips covers
// t * logicalDpi * devicePixelRatio / 1440 device pixels: 15 twips a pixel
// at 96 DPI, 7.5 twips a device pixel on a screen of ratio 2.
//
// A rectangle's corner and its size are rounded each on its own, so a
// picture drawn at the same size always gets the same pixel size wherever
// it lands, and its scaled copy can be reused.
#pragma once

#include <QRect>
#include <QSize>

class QScreen;

namespace velmora {

class TwipScale {
 public:
  TwipScale(double logicalDpiX, double logicalDpiY, double devicePixelRatio);
  static TwipScale of(const QScreen& screen);
  // For widgets, which Qt lays out in logical pixels: a ratio of 1.
  static TwipScale logical(const QScreen& screen);

  double devicePixelRatio() const { return devicePixelRatio_; }

  QPoint devicePoint(double xTwips, double yTwips) const;
  QSize deviceSize(double widthTwips, double heightTwips) const;
  QRect deviceRect(double leftTwips, double topTwips, double widthTwips,
                   double heightTwips) const;

  // A picture of this many logical pixels at its natural size.
  QSize naturalDeviceSize(QSize logicalPixels) const;

 private:
  int toPixelsX(double twips) const;
  int toPixelsY(double twips) const;

  double dotsX_;  // device pixels per inch
  double dotsY_;
  double devicePixelRatio_;
};

// The screen's logical size in twips, whole numbers: logical pixels times
// 1440 / logical DPI.
QSizeF screenSizeTwips(const QScreen& screen);

// The same for an area of that many logical pixels on the screen.
QSizeF sizeTwips(QSizeF logicalPixels, const QScreen& screen);

// The canvas that covers the screen at device resolution.
QSize screenDeviceSize(const QScreen& screen);

}  // namespace velmora
