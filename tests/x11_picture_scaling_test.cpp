// Pictures scaled with pixman to the size they are drawn at, against
// ImageMagick's -resize WxH! of the same file (its Lanczos filter when
// shrinking), as the mean absolute error over every channel, in levels.
//
// The bounds. Measured on this project's machines, a full decode and
// pixman's bilinear filter came 0.19 and 0.11 levels from ImageMagick for
// the background (1280 -> 1083 and 2560 -> 2167 pixels), 0.27 at the
// furthest of the ways tried, low partly because much of that picture is
// flat dark. For those two cases the bound is 0.5, about twice the
// furthest figure. No other picture was measured then,
// and no ratio above 2: for those the bound is one level, the most a mean
// "well under a level" may be. The largest single difference is printed,
// not bounded: 29 to 30 levels were seen at sharp edges, where
// Lanczos and bilinear part ways by design. That the pixel centres are
// mapped right, whatever the filter, is checked apart: at a ratio of
// exactly 2 bilinear is the mean of 2 x 2 pixels, which is ImageMagick's
// box filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/x11/embedded_assets.h"
#include "platform/x11/picture_decoding.h"
#include "platform/x11/picture_scaling.h"
#include "tests/x11_test_support.h"

namespace velmora {
namespace {

using x11_test::assetPath;
using x11_test::channelsOf;
using x11_test::difference;
using x11_test::imageMagick;
using x11_test::premultiplied;
using x11_test::quoted;

constexpr double kMeasuredBound = 0.5;  // the cases measured before
constexpr double kOneLevel = 1.0;    // the others

struct ScaleCase {
  const char* file;
  int width, height;
  ScaleFilter filter;
  double bound;
};

class X11PictureScaling : public testing::TestWithParam<ScaleCase> {};

TEST_P(X11PictureScaling, IsCloseToImageMagickOnAverage) {
  const ScaleCase c = GetParam();
  const PixelImage source = decodePicture(embeddedAsset(c.file));
  EXPECT_EQ(scaleFilterFor(source.width(), source.height(), c.width, c.height), c.filter);
  const PixelImage scaled = scalePicture(source, c.width, c.height);
  ASSERT_EQ(scaled.width(), c.width);
  ASSERT_EQ(scaled.height(), c.height);
  ASSERT_EQ(scaled.alpha(), source.alpha());
  if (scaled.opaque()) {
    for (std::uint32_t p : scaled.pixels()) ASSERT_EQ(p >> 24, 0xffu);
  }
  const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height) + "!";
  auto reference = imageMagick(quoted(assetPath(c.file)) + " -resize " + size + " -depth 8 " +
                               (scaled.opaque() ? "rgb:-" : "rgba:-"));
  if (!scaled.opaque()) reference = premultiplied(std::move(reference));
  const auto d = difference(channelsOf(scaled), reference);
  RecordProperty("mean", std::to_string(d.mean));
  RecordProperty("largest", d.largest);
  std::printf("%s -> %dx%d: mean %.4f, largest %d levels from ImageMagick\n", c.file, c.width,
              c.height, d.mean, d.largest);
  EXPECT_LT(d.mean, c.bound);
}

INSTANTIATE_TEST_SUITE_P(
    Assets, X11PictureScaling,
    testing::Values(
        // The two cases measured before: the background at 1080 and 2160 lines.
        ScaleCase{"background@2x.jpg", 1083, 1083, ScaleFilter::bilinear, kMeasuredBound},
        ScaleCase{"background@4x.jpg", 2167, 2167, ScaleFilter::bilinear, kMeasuredBound},
        // The dial patch and frames at 1080 lines, from the second set.
        ScaleCase{"dial_patch@2x.jpg", 626, 537, ScaleFilter::bilinear, kOneLevel},
        ScaleCase{"mouth_4@2x.jpg", 374, 252, ScaleFilter::bilinear, kOneLevel},
        ScaleCase{"head_0@2x.jpg", 308, 259, ScaleFilter::bilinear, kOneLevel},
        // Up: a 4K screen of ratio 1.2 would draw the largest set larger.
        ScaleCase{"dial_patch@4x.jpg", 1600, 1371, ScaleFilter::bilinear, kOneLevel},
        // A small preview window: more than twice smaller, the box.
        ScaleCase{"background.jpg", 200, 200, ScaleFilter::boxPrefilter, kOneLevel},
        ScaleCase{"dial_patch.jpg", 116, 99, ScaleFilter::boxPrefilter, kOneLevel},
        // An icon with alpha, premultiplied, at ratios of 1.33.
        ScaleCase{"marker_second@4x.ico", 96, 96, ScaleFilter::bilinear, kOneLevel},
        ScaleCase{"marker_hour@2x.ico", 48, 48, ScaleFilter::bilinear, kOneLevel}),
    [](const auto& info) {
      std::string name = std::string(info.param.file) + "_" + std::to_string(info.param.width) +
                         "x" + std::to_string(info.param.height);
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// At a ratio of exactly 2 each pixel is the mean of four, as ImageMagick's
// box filter makes it: within a level of rounding everywhere, if and only
// if the pixel centres are mapped onto each other.
TEST(X11PictureScaling, HalvingIsTheMeanOfFourPixels) {
  for (const char* file : {"background@2x.jpg", "dial_patch@2x.jpg", "head_5@4x.jpg"}) {
    const PixelImage source = decodeJpeg(embeddedAsset(file));
    const int width = source.width() / 2, height = source.height() / 2;
    const PixelImage half = scalePicture(source, width, height);
    const std::string size = std::to_string(width) + "x" + std::to_string(height) + "!";
    const auto reference = imageMagick(quoted(assetPath(file)) + " -filter Box -resize " + size +
                                       " -depth 8 rgb:-");
    const auto d = difference(channelsOf(half), reference);
    std::printf("%s halved: mean %.4f, largest %d levels from ImageMagick's box\n", file, d.mean,
                d.largest);
    EXPECT_LE(d.largest, 1) << file;
  }
}

// A picture is decoded, scaled and sent in bands of rows: bands of any
// height, stitched together, are the picture scaled at once, to the bit,
// with every filter and at the edges (the first and last bands are padded
// like the whole), also when each is scaled from only the source rows it
// reads.
TEST(X11PictureScaling, BandsOfRowsAreTheWholePictureToTheBit) {
  struct Case {
    const char* file;
    int width, height;
  };
  for (const Case c : {Case{"background@2x.jpg", 1083, 1083}, Case{"dial_patch.jpg", 116, 99},
                       Case{"dial_patch@4x.jpg", 1600, 1371}, Case{"head_3.jpg", 182, 153},
                       Case{"marker_second@4x.ico", 96, 96}}) {
    const PixelImage source = decodePicture(embeddedAsset(c.file));
    const PixelImage whole = scalePicture(source, c.width, c.height);
    for (int bandRows : {1, 7, 64, c.height - 1}) {
      // From the whole source, and from only the source rows each band
      // is said to need, as a picture decoded a band at a time gives them.
      std::vector<std::uint32_t> stitched, fromSourceBands;
      for (int top = 0; top < c.height; top += bandRows) {
        PixelImage band(c.width, std::min(bandRows, c.height - top), source.alpha());
        scaleRows(source, c.width, c.height, top, band);
        stitched.insert(stitched.end(), band.pixels().begin(), band.pixels().end());
        const RowSpan needed = sourceRowsFor(source.height(), c.height, top, band.height());
        ASSERT_LT(needed.first, needed.end);
        const PictureRows rows{source.row(needed.first), source.width(), needed.first,
                               needed.end - needed.first, source.height(), source.alpha()};
        scaleRows(rows, c.width, c.height, top, band);
        fromSourceBands.insert(fromSourceBands.end(), band.pixels().begin(), band.pixels().end());
      }
      ASSERT_EQ(stitched.size(), whole.pixelCount());
      EXPECT_TRUE(std::equal(stitched.begin(), stitched.end(), whole.pixels().begin()))
          << c.file << " in bands of " << bandRows << " rows";
      EXPECT_TRUE(std::equal(fromSourceBands.begin(), fromSourceBands.end(), whole.pixels().begin()))
          << c.file << " in bands of " << bandRows << " rows, from bands of the source";
    }
  }
  const PixelImage source = decodeJpeg(embeddedAsset("head_3.jpg"));
  PixelImage band(100, 10, source.alpha());
  EXPECT_THROW(scaleRows(source, 100, 50, 41, band), RuntimeError);
  EXPECT_THROW(scaleRows(source, 100, 50, -1, band), RuntimeError);
  EXPECT_THROW(scaleRows(source, 99, 50, 0, band), RuntimeError);
  // Source rows that stop short of what the band reads.
  const RowSpan needed = sourceRowsFor(source.height(), 50, 20, 10);
  const PictureRows short_{source.row(needed.first), source.width(), needed.first,
                           needed.end - needed.first - 1, source.height(), source.alpha()};
  EXPECT_THROW(scaleRows(short_, 100, 50, 20, band), RuntimeError);
}

TEST(X11ScaleFilter, BilinearUpToARatioOfTwoThenTheBox) {
  EXPECT_EQ(scaleFilterFor(640, 640, 640, 640), ScaleFilter::none);
  EXPECT_EQ(scaleFilterFor(1280, 1280, 1083, 1083), ScaleFilter::bilinear);
  EXPECT_EQ(scaleFilterFor(640, 640, 320, 320), ScaleFilter::bilinear);
  EXPECT_EQ(scaleFilterFor(640, 640, 319, 640), ScaleFilter::boxPrefilter);
  EXPECT_EQ(scaleFilterFor(640, 640, 640, 319), ScaleFilter::boxPrefilter);
  EXPECT_EQ(scaleFilterFor(640, 640, 2000, 2000), ScaleFilter::bilinear);
}

TEST(X11PictureScaling, TheSameSizeCopiesThePixels) {
  const PixelImage source = decodeJpeg(embeddedAsset("head_3.jpg"));
  const PixelImage copy = scalePicture(source, source.width(), source.height());
  ASSERT_EQ(copy.pixelCount(), source.pixelCount());
  EXPECT_TRUE(std::equal(copy.pixels().begin(), copy.pixels().end(), source.pixels().begin()));
}

// Padded at the edges, not blended with what lies beyond: a flat picture
// stays flat to its last pixel at any size.
TEST(X11PictureScaling, TheEdgesArePaddedNotDarkened) {
  PixelImage flat(37, 23, PixelAlpha::opaque);
  for (std::uint32_t& p : flat.pixels()) p = 0xff80c040;
  for (const auto& [w, h] : {std::pair{100, 61}, std::pair{30, 20}, std::pair{5, 3}}) {
    const PixelImage scaled = scalePicture(flat, w, h);
    for (std::uint32_t p : scaled.pixels()) ASSERT_EQ(p, 0xff80c040u) << w << " x " << h;
  }
}

TEST(X11PictureScaling, ImpossibleSizesAreRefused) {
  const PixelImage source = decodeJpeg(embeddedAsset("head_3.jpg"));
  EXPECT_THROW(scalePicture(source, 0, 10), RuntimeError);
  EXPECT_THROW(scalePicture(source, 10, -1), RuntimeError);
  EXPECT_THROW(scalePicture(source, 40000, 10), RuntimeError);
}

}  // namespace
}  // namespace velmora
