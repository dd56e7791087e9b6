// Pictures decoded for the X server: JPEG through libjpeg-turbo, icons through
// our own reader, each against ImageMagick's decoding of the same file,
// and damaged files refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/x11/embedded_assets.h"
#include "platform/x11/jpeg_rows.h"
#include "platform/x11/picture_decoding.h"
#include "tests/x11_test_support.h"

namespace velmora {
namespace {

using x11_test::assetPath;
using x11_test::channelsOf;
using x11_test::difference;
using x11_test::imageMagick;
using x11_test::premultiplied;
using x11_test::quoted;
using x11_test::readAsset;

struct JpegCase {
  const char* file;
  int width, height;
};

class X11JpegDecoding : public testing::TestWithParam<JpegCase> {};

// Within two levels of ImageMagick's decoding (libjpeg, the same accurate
// IDCT and smooth upsampling), every channel of every pixel; 0xff in every
// X byte.
TEST_P(X11JpegDecoding, MatchesImageMagickWithinTwoLevels) {
  const JpegCase c = GetParam();
  const PixelImage image = decodeJpeg(embeddedAsset(c.file));
  ASSERT_EQ(image.width(), c.width);
  ASSERT_EQ(image.height(), c.height);
  EXPECT_TRUE(image.opaque());
  for (std::uint32_t p : image.pixels()) ASSERT_EQ(p >> 24, 0xffu);
  const auto reference = imageMagick(quoted(assetPath(c.file)) + " -depth 8 rgb:-");
  const auto d = difference(channelsOf(image), reference);
  RecordProperty("mean", std::to_string(d.mean));
  RecordProperty("largest", d.largest);
  std::printf("%s: mean %.4f, largest %d levels from ImageMagick\n", c.file, d.mean, d.largest);
  EXPECT_LE(d.largest, 2);
  EXPECT_LT(d.mean, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Assets, X11JpegDecoding,
                         testing::Values(JpegCase{"background.jpg", 640, 640},
                                         JpegCase{"background@2x.jpg", 1280, 1280},
                                         JpegCase{"background@4x.jpg", 2560, 2560},
                                         JpegCase{"dial_patch.jpg", 372, 319},
                                         JpegCase{"dial_patch@2x.jpg", 744, 638},
                                         JpegCase{"mouth_3.jpg", 221, 148},
                                         JpegCase{"mouth_8@4x.jpg", 884, 596},
                                         JpegCase{"head_0.jpg", 183, 153},
                                         JpegCase{"head_7@2x.jpg", 364, 306}),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

struct IconCase {
  const char* file;
  int image;  // the image of the file ImageMagick is asked for
  int width, height;
};

class X11IconDecoding : public testing::TestWithParam<IconCase> {};

// The same premultiplied pixels as ImageMagick's decoding, premultiplied,
// within a level: the alpha exact, the colour rounded once.
TEST_P(X11IconDecoding, MatchesImageMagick) {
  const IconCase c = GetParam();
  const auto images = decodeIconImages(embeddedAsset(c.file));
  ASSERT_GT(int(images.size()), c.image);
  const PixelImage& image = images[c.image];
  ASSERT_EQ(image.width(), c.width);
  ASSERT_EQ(image.height(), c.height);
  EXPECT_FALSE(image.opaque());
  for (std::uint32_t p : image.pixels()) {
    const std::uint32_t a = p >> 24;
    ASSERT_LE(p >> 16 & 0xff, a);
    ASSERT_LE(p >> 8 & 0xff, a);
    ASSERT_LE(p & 0xff, a);
  }
  const auto reference = premultiplied(imageMagick(
      quoted(assetPath(c.file) + "[" + std::to_string(c.image) + "]") + " -depth 8 rgba:-"));
  const auto mine = channelsOf(image);
  const auto d = difference(mine, reference);
  std::printf("%s[%d]: mean %.4f, largest %d levels from ImageMagick\n", c.file, c.image, d.mean,
              d.largest);
  EXPECT_LE(d.largest, 1);
  for (std::size_t i = 3; i < mine.size(); i += 4) ASSERT_EQ(mine[i], reference[i]) << i / 4;
}

INSTANTIATE_TEST_SUITE_P(Assets, X11IconDecoding,
                         testing::Values(IconCase{"marker_hour.ico", 0, 32, 32},
                                         IconCase{"marker_minute.ico", 0, 32, 32},
                                         IconCase{"marker_second.ico", 0, 32, 32},
                                         IconCase{"marker_hour@2x.ico", 0, 64, 64},
                                         IconCase{"marker_second@2x.ico", 0, 64, 64},
                                         IconCase{"marker_minute@4x.ico", 0, 128, 128},
                                         IconCase{"marker_second@4x.ico", 0, 128, 128},
                                         IconCase{"program.ico", 0, 32, 32},
                                         IconCase{"program.ico", 1, 16, 16},
                                         IconCase{"pointer.ico", 0, 8, 8}),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name + "_" + std::to_string(info.param.image);
                         });

TEST(X11IconDecoding, AMarkerIsOpaqueInsideItsMaskAndEmptyOutside) {
  const PixelImage marker = decodeIcon(embeddedAsset("marker_second.ico"));
  EXPECT_EQ(marker.pixel(0, 0), 0u);                // a corner: masked
  EXPECT_EQ(marker.pixel(16, 16) >> 24, 0xffu);     // the centre: the ball
  for (std::uint32_t p : marker.pixels()) ASSERT_TRUE(p >> 24 == 0 || p >> 24 == 0xff);
  const PixelImage smooth = decodeIcon(embeddedAsset("marker_second@2x.ico"));
  bool partial = false;
  for (std::uint32_t p : smooth.pixels()) partial = partial || (p >> 24 != 0 && p >> 24 != 0xff);
  EXPECT_TRUE(partial) << "the 64-pixel marker's edge is soft";
}

TEST(X11IconDecoding, ThePointerIsTransparentEverywhere) {
  const PixelImage pointer = decodeIcon(embeddedAsset("pointer.ico"));
  ASSERT_EQ(pointer.width(), 8);
  for (std::uint32_t p : pointer.pixels()) EXPECT_EQ(p, 0u);
}

TEST(X11IconDecoding, TheLargestImageIsChosen) {
  // The program icon holds 32, 16, 48 and 256-pixel images, in that order.
  const PixelImage icon = decodeIcon(embeddedAsset("program.ico"));
  EXPECT_EQ(icon.width(), 256);
  EXPECT_EQ(icon.height(), 256);
}

TEST(X11PictureDecoding, TheKindComesFromTheFilesStart) {
  EXPECT_TRUE(decodePicture(embeddedAsset("dial_patch.jpg")).opaque());
  EXPECT_FALSE(decodePicture(embeddedAsset("marker_hour.ico")).opaque());
  EXPECT_THROW(decodePicture(embeddedAsset("sound_101.wav")), RuntimeError);
  EXPECT_THROW(decodePicture({}), RuntimeError);
}

// --- Damaged files --------------------------------------------------------

std::vector<std::uint8_t> bytesOf(const char* file) {
  const auto bytes = embeddedAsset(file);
  return {bytes.begin(), bytes.end()};
}

// The places of an icon file where a damaged byte or an end can mislead a
// reader: every byte of its directory, and of each image's header and
// palette, where the lengths and offsets live; of the pixels, which are
// only copied, every 61st. A large icon (the program's, 256 pixels a side)
// is so damaged in seconds where every byte would take minutes.
std::vector<std::size_t> structuralPlaces(const std::vector<std::uint8_t>& icon) {
  std::vector<bool> chosen(icon.size(), false);
  auto choose = [&](std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count && i < icon.size(); ++i) chosen[i] = true;
  };
  const std::size_t images = icon.size() >= 6 ? std::size_t(icon[4] | (icon[5] << 8)) : 0;
  choose(0, 6 + 16 * images);
  for (std::size_t i = 0; i < images && 6 + 16 * i + 16 <= icon.size(); ++i) {
    const std::uint8_t* entry = icon.data() + 6 + 16 * i;
    const std::size_t offset = entry[12] | (entry[13] << 8) | (entry[14] << 16) |
                               (std::size_t(entry[15]) << 24);
    choose(offset, 40 + 4 * 256);
  }
  for (std::size_t i = 0; i < icon.size(); i += 61) chosen[i] = true;
  std::vector<std::size_t> places;
  for (std::size_t i = 0; i < icon.size(); ++i)
    if (chosen[i]) places.push_back(i);
  return places;
}

std::span<const std::uint8_t> first(const std::vector<std::uint8_t>& bytes, std::size_t n) {
  return std::span(bytes).first(n);
}

void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = std::uint8_t(v >> (8 * i));
}

// Read a few rows at a time, as large pictures are sent: any split of the
// rows gives the picture decoded whole, baseline and progressive alike;
// no row past the last is given, and a file cut short fails at the band
// its data ends in, not before.
TEST(X11JpegRows, BandsOfRowsAreThePictureDecodedWhole) {
  for (const char* file : {"background.jpg", "dial_patch@2x.jpg", "mouth_3.jpg"}) {
    const auto bytes = bytesOf(file);
    const PixelImage whole = decodeJpeg(bytes);
    for (int band : {1, 3, 16, whole.height()}) {
      JpegRows rows(bytes);
      ASSERT_EQ(rows.width(), whole.width());
      ASSERT_EQ(rows.height(), whole.height());
      std::vector<std::uint32_t> read(whole.pixelCount());
      for (int top = 0; top < rows.height(); top += band)
        rows.read(read.data() + std::size_t(top) * rows.width(), std::min(band, rows.height() - top));
      EXPECT_EQ(rows.rowsRead(), whole.height());
      EXPECT_TRUE(std::equal(read.begin(), read.end(), whole.pixels().begin()))
          << file << " in bands of " << band;
      std::uint32_t spare[4096];
      EXPECT_THROW(rows.read(spare, 1), RuntimeError) << file;
    }
  }
  auto cut = bytesOf("dial_patch@2x.jpg");
  cut.resize(cut.size() * 2 / 3);
  JpegRows rows(cut);
  std::vector<std::uint32_t> band(std::size_t(rows.width()) * 8);
  rows.read(band.data(), 8);
  EXPECT_THROW(
      for (int top = 8; top + 8 <= rows.height(); top += 8) rows.read(band.data(), 8),
      RuntimeError);
}

TEST(X11DamagedJpeg, EveryTruncationIsRefused) {
  // The EOI marker's two bytes are the last: every cut before them.
  const auto whole = bytesOf("dial_patch.jpg");
  ASSERT_EQ(whole[whole.size() - 2], 0xff);
  ASSERT_EQ(whole[whole.size() - 1], 0xd9);
  int cuts = 0;
  for (std::size_t n = 0; n + 2 <= whole.size(); n += (n < 1024 ? 1 : 97), ++cuts)
    EXPECT_THROW(decodeJpeg(first(whole, n)), RuntimeError) << "cut at " << n;
  EXPECT_THROW(decodeJpeg(first(whole, whole.size() - 1)), RuntimeError);
  EXPECT_THROW(decodeJpeg(first(whole, whole.size() - 2)), RuntimeError);
  EXPECT_GT(cuts, 1000);
  // The progressive background too, cut inside its scans.
  const auto progressive = bytesOf("background.jpg");
  for (std::size_t n = progressive.size() / 8; n + 2 <= progressive.size(); n += progressive.size() / 8)
    EXPECT_THROW(decodeJpeg(first(progressive, n)), RuntimeError) << "cut at " << n;
}

TEST(X11DamagedJpeg, NonsenseIsRefused) {
  EXPECT_THROW(decodeJpeg({}), RuntimeError);
  const std::vector<std::uint8_t> start{0xff, 0xd8, 0xff, 0xd9};
  EXPECT_THROW(decodeJpeg(start), RuntimeError);
  std::vector<std::uint8_t> noise(5000);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = std::uint8_t(i * 7919 >> 3);
  noise[0] = 0xff, noise[1] = 0xd8, noise[2] = 0xff;
  EXPECT_THROW(decodeJpeg(noise), RuntimeError);
  EXPECT_THROW(decodeJpeg(bytesOf("marker_hour.ico")), RuntimeError);
}

// A frame header that claims a size of 0 or one beyond a pixmap's sides.
TEST(X11DamagedJpeg, ImpossibleSizesAreRefused) {
  const auto whole = bytesOf("mouth_3.jpg");
  std::size_t sof = 0;
  for (std::size_t i = 2; i + 9 < whole.size(); ++i)
    if (whole[i] == 0xff && (whole[i + 1] == 0xc0 || whole[i + 1] == 0xc2)) {
      sof = i;
      break;
    }
  ASSERT_NE(sof, 0u);
  for (const auto& [height, width] : {std::pair{0, 221}, std::pair{148, 0}, std::pair{148, 40000},
                                      std::pair{65535, 65535}}) {
    auto bytes = whole;
    bytes[sof + 5] = std::uint8_t(height >> 8), bytes[sof + 6] = std::uint8_t(height);
    bytes[sof + 7] = std::uint8_t(width >> 8), bytes[sof + 8] = std::uint8_t(width);
    EXPECT_THROW(decodeJpeg(bytes), RuntimeError) << width << " x " << height;
  }
}

// A byte changed anywhere: refused or decoded at the header's size, never
// a read outside the file (the sanitizer build checks that).
TEST(X11DamagedJpeg, AChangedByteNeverCrashes) {
  const auto whole = bytesOf("head_0.jpg");
  for (std::size_t at = 0; at < whole.size(); at += 37) {
    auto bytes = whole;
    bytes[at] ^= 0x5a;
    try {
      const PixelImage image = decodeJpeg(bytes);
      EXPECT_GT(image.width(), 0);
    } catch (const RuntimeError&) {
    }
  }
}

TEST(X11DamagedIcon, EveryTruncationIsRefused) {
  for (const char* file : {"marker_hour.ico", "marker_second@2x.ico", "program.ico", "pointer.ico"}) {
    const auto whole = bytesOf(file);
    for (std::size_t n : structuralPlaces(whole)) {
      EXPECT_THROW(decodeIcon(first(whole, n)), RuntimeError) << file << " cut at " << n;
      EXPECT_THROW(decodeIconImages(first(whole, n)), RuntimeError) << file << " cut at " << n;
    }
  }
}

TEST(X11DamagedIcon, BadHeadersAreRefused) {
  const auto whole = bytesOf("marker_hour.ico");  // one 32 x 32 image of 8 bits at offset 22
  const std::size_t bitmap = 22;
  const auto refused = [](std::vector<std::uint8_t> bytes, const char* what) {
    EXPECT_THROW(decodeIcon(bytes), RuntimeError) << what;
    EXPECT_THROW(decodeIconImages(bytes), RuntimeError) << what;
  };
  auto bytes = whole;
  bytes[2] = 2;  // a cursor, not an icon
  refused(bytes, "type 2");
  bytes = whole;
  bytes[4] = 0;  // no images
  refused(bytes, "count 0");
  bytes = whole;
  bytes[4] = 200;  // more entries than the directory holds
  refused(bytes, "count 200");
  bytes = whole;
  put32(bytes, 6 + 12, 0xfffffff0);  // the image's offset
  refused(bytes, "offset");
  bytes = whole;
  put32(bytes, 6 + 8, 0x7fffffff);  // its length
  refused(bytes, "length");
  bytes = whole;
  put32(bytes, bitmap + 4, 0);  // width 0
  refused(bytes, "width 0");
  bytes = whole;
  put32(bytes, bitmap + 4, 0xffffffe0);  // width -32
  refused(bytes, "width -32");
  bytes = whole;
  put32(bytes, bitmap + 4, 4096);  // wider than an icon
  refused(bytes, "width 4096");
  bytes = whole;
  put32(bytes, bitmap + 8, 63);  // an odd doubled height
  refused(bytes, "height 63");
  bytes = whole;
  put32(bytes, bitmap + 8, 128);  // rows the file does not hold
  refused(bytes, "height 64");
  bytes = whole;
  bytes[bitmap + 14] = 7;  // 7 bits a pixel
  refused(bytes, "bits 7");
  bytes = whole;
  put32(bytes, bitmap + 16, 1);  // run-length compressed
  refused(bytes, "compression");
  bytes = whole;
  put32(bytes, bitmap + 0, 0x10000);  // a header longer than the image
  refused(bytes, "header size");
  bytes = whole;
  put32(bytes, bitmap + 32, 1000);  // more colours than 8 bits name
  refused(bytes, "palette 1000");
  bytes = whole;
  put32(bytes, bitmap + 32, 1);  // one colour: the ball's pixels name others
  refused(bytes, "palette 1");
  bytes = whole;
  std::memcpy(bytes.data() + bitmap, "\x89PNG\r\n\x1a\n", 8);
  refused(bytes, "PNG");
}

TEST(X11DamagedIcon, AChangedByteNeverCrashes) {
  for (const char* file : {"marker_minute.ico", "marker_minute@2x.ico", "program.ico"}) {
    const auto whole = bytesOf(file);
    for (std::size_t at : structuralPlaces(whole)) {
      auto bytes = whole;
      bytes[at] ^= 0xa5;
      try {
        for (const PixelImage& image : decodeIconImages(bytes)) EXPECT_GT(image.width(), 0);
      } catch (const RuntimeError&) {
      }
    }
  }
}

}  // namespace
}  // namespace velmora
