// The pictures the store hands out at their drawn sizes: against Qt's own
// area-averaged smooth scaling of the set each size must come from, for
// the shrink factors the set choice gives (under a half), a steep shrink
// of a small preview, a stretch past the largest set, and the sizes on
// either side of a set's own, where one pixel decides the set. A copy
// that is shifted, clamped wrongly at its edges, leaves pixels unwritten
// or loses the icons' transparency strays far from the averaged picture,
// at its edges first, or in the rows where one band of the drawing meets
// the next; one drawn from the wrong set decodes another file.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/qt/asset_path.h"
#include "platform/qt/picture_store.h"

namespace velmora::testing {
namespace {

struct Case {
  const char* what;
  Holder holder;
  int width, height;
  const char* file;  // the set it must be drawn from
};

// The sets: the background 640, 1280 and 2560 pixels a side, the dial
// patch 372 x 319 and its doubles, the markers 32, 64 and 128.
const Case kCases[] = {
    {"the background at 1080 lines, from 1280", Holder::Imag, 1083, 1083, "background@2x.jpg"},
    {"the background at 2160 lines, from 2560", Holder::Imag, 2167, 2167, "background@4x.jpg"},
    {"the dial patch at 2160 lines, from 1488 x 1276", Holder::Image7, 1253, 1073,
     "dial_patch@4x.jpg"},
    {"a marker at a ratio of 1.5, from 64", Holder::Image1, 48, 48, "marker_hour@2x.ico"},
    {"the background in a small preview, from 640", Holder::Imag, 151, 151, "background.jpg"},
    {"the background on an 8K screen, past the largest set", Holder::Imag, 4334, 4334,
     "background@4x.jpg"},
    {"the background at 640, the first set as it is", Holder::Imag, 640, 640, "background.jpg"},
    {"the background at 641, from 1280", Holder::Imag, 641, 641, "background@2x.jpg"},
    {"the background at 1280, the second set as it is", Holder::Imag, 1280, 1280,
     "background@2x.jpg"},
    {"the background at 1281, from 2560", Holder::Imag, 1281, 1281, "background@4x.jpg"},
    {"the dial patch one row taller than 319, from 744 x 638", Holder::Image7, 372, 320,
     "dial_patch@2x.jpg"},
    {"the dial patch one column wider than 744, from 1488 x 1276", Holder::Image7, 745, 638,
     "dial_patch@4x.jpg"},
    {"a marker at 33, from 64", Holder::Image2, 33, 33, "marker_minute@2x.ico"},
    {"a marker at 64, the second set as it is", Holder::Image3, 64, 64, "marker_second@2x.ico"},
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.what; }

// What Qt's area-averaging smooth scaling makes of the file at this size.
QImage averaged(const std::string& file, QSize size) {
  QImage decoded = QImageReader(assetPath(file)).read();
  decoded = decoded.convertToFormat(decoded.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
  decoded.setDevicePixelRatio(1);
  return decoded.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The mean difference per channel, alpha included, over the pixels of area.
double meanDifference(const QImage& a, const QImage& b, const QRect& area) {
  double total = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = area.left(); x <= area.right(); ++x)
      total += std::abs(qRed(lineA[x]) - qRed(lineB[x])) + std::abs(qGreen(lineA[x]) - qGreen(lineB[x])) +
               std::abs(qBlue(lineA[x]) - qBlue(lineB[x])) + std::abs(qAlpha(lineA[x]) - qAlpha(lineB[x]));
  }
  return total / (4.0 * area.width() * area.height());
}

class PictureStoreSizes : public ::testing::TestWithParam<Case> {};

TEST_P(PictureStoreSizes, DrawnCopyKeepsToTheAveragedPictureEverywhere) {
  const Case& c = GetParam();
  const Picture picture{c.holder, 0};
  const QSize size(c.width, c.height);
  PictureStore store;
  const QImage drawn = store.scaled(picture, size);
  EXPECT_EQ(store.decodedFiles(), std::vector<std::string>{c.file});
  const QImage expected = averaged(c.file, size);
  ASSERT_FALSE(expected.isNull()) << c.file;
  ASSERT_EQ(drawn.size(), size);
  ASSERT_EQ(drawn.format(), expected.format());
  const QRect whole(QPoint(0, 0), size);
  const QRect edges[] = {
      QRect(0, 0, c.width, 1), QRect(0, c.height - 1, c.width, 1),
      QRect(0, 0, 1, c.height), QRect(c.width - 1, 0, 1, c.height)};
  EXPECT_LT(meanDifference(drawn, expected, whole), 1.0);
  for (const QRect& edge : edges)
    EXPECT_LT(meanDifference(drawn, expected, edge), 3.0) << "edge " << edge.x() << "," << edge.y();
  // The copy is drawn a band of rows at a time: a row left out or sampled
  // from the wrong place at a band's edge strays as far as an edge would.
  for (int y = 0; y < c.height; ++y)
    ASSERT_LT(meanDifference(drawn, expected, QRect(0, y, c.width, 1)), 3.0) << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, PictureStoreSizes, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace velmora::testing
