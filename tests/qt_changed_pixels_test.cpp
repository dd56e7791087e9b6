// Which pixels a run of drawings really changed: an area drawn over and
// put back as it was counts for nothing, each changed area for the
// smallest rectangle around its changed pixels, and past what is kept,
// everything drawn.
#include "platform/qt/changed_pixels.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace velmora {
namespace {

struct Case {
  const char* name;
  // Each step draws over an area: first the record is told, then the
  // pixels change.
  std::vector<std::pair<QRect, std::function<void(QImage&)>>> steps;
  QRegion expected;
};

void paint(QImage& canvas, QRect r, QRgb colour) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) canvas.setPixel(x, y, colour);
}

TEST(ChangedPixels, OnlyWhatDiffersFromBeforeTheFirstDrawingCounts) {
  const QRgb grey = qRgb(90, 90, 90), red = qRgb(200, 0, 0);
  const QRect ball(40, 40, 32, 32);
  const Case cases[] = {
      {"drawn over with the same pixels", {{ball, [&](QImage& c) { paint(c, ball, grey); }}}, QRegion()},
      {"one pixel changed", {{ball, [&](QImage& c) { c.setPixel(50, 60, red); }}}, QRect(50, 60, 1, 1)},
      {"two pixels far apart in one area",
       {{ball, [&](QImage& c) {
          c.setPixel(41, 70, red);
          c.setPixel(69, 42, red);
        }}},
       QRect(41, 42, 29, 29)},
      {"changed, then put back by a later drawing",
       {{ball, [&](QImage& c) { paint(c, ball, red); }}, {ball, [&](QImage& c) { paint(c, ball, grey); }}},
       QRegion()},
      {"two areas, each changed in part",
       {{ball, [&](QImage& c) { c.setPixel(40, 40, red); }},
        {QRect(200, 100, 10, 10), [&](QImage& c) { paint(c, QRect(203, 104, 2, 3), red); }}},
       QRegion(QRect(40, 40, 1, 1)) + QRegion(QRect(203, 104, 2, 3))},
      {"more than is kept: every pixel drawn over counts",
       {{QRect(0, 0, 400, 300), [&](QImage& c) { paint(c, ball, grey); }}},
       QRect(0, 0, 400, 300)},
  };
  for (const Case& c : cases) {
    QImage canvas(400, 300, QImage::Format_RGB32);
    canvas.fill(grey);
    ChangedPixels record;
    for (const auto& [area, draw] : c.steps) {
      record.keepBefore(canvas, area);
      draw(canvas);
    }
    EXPECT_EQ(record.changed(canvas), c.expected) << c.name;
    record.clear();
    EXPECT_TRUE(record.changed(canvas).isEmpty()) << c.name << ", after clear()";
  }
}

TEST(ChangedPixels, AnAreaDrawnWithNothingKeptCountsWhole) {
  QImage canvas(100, 100, QImage::Format_RGB32);
  canvas.fill(Qt::black);
  ChangedPixels record;
  record.keepBefore(canvas, QRect(0, 0, 10, 10));
  record.allChange(QRect(50, 50, 20, 20));
  EXPECT_EQ(record.changed(canvas), QRegion(QRect(0, 0, 10, 10)) + QRegion(QRect(50, 50, 20, 20)));
}

// The next frame of an animation was compared with the canvas before it
// was drawn: its part is pushed as it stands, and what else was drawn is
// still cut down to what differs.
TEST(ChangedPixels, AnAreaFoundToDifferCountsWholeAndTheRestIsStillCompared) {
  QImage canvas(100, 100, QImage::Format_RGB32);
  canvas.fill(Qt::black);
  ChangedPixels record;
  record.keepBefore(canvas, QRect(0, 0, 10, 10));
  canvas.setPixel(3, 4, qRgb(200, 0, 0));
  record.differs(QRect(50, 50, 20, 20));
  EXPECT_EQ(record.changed(canvas), QRegion(QRect(3, 4, 1, 1)) + QRegion(QRect(50, 50, 20, 20)));
  record.clear();
  EXPECT_TRUE(record.changed(canvas).isEmpty());
}

}  // namespace
}  // namespace velmora
