// The embedded asset set: every file of the table is there, decodes to its
// pixel size, and has the exact layout its format fixes: JPEG markers,
// icon directories and bitmaps, WAVE fields and Layer III frames.
#include <gtest/gtest.h>

#include <QImageReader>
#include <QBuffer>
#include <map>
#include <set>
#include <vector>

#include "tests/asset_test_support.h"

namespace velmora::asset_test {
namespace {

// Names the asset in a failure message, since the tests loop over whole tables and a bare mismatch
// would not say which row failed. The holder is an enum, so it is cast to print as its number.
std::string label(const assets::PictureAsset& a) {
  return std::string(a.file) + " (holder " + std::to_string(int(a.holder)) + " index " +
         std::to_string(a.index) + ")";
}

// Each row gives a picture's size at scale 1, and the sets for the other scales must decode to
// that size times the scale: a 32 by 32 marker is 128 by 128 at scale 4. The first picture that
// does not decode ends the whole test, because its size would mean nothing.
TEST(AssetTable, EveryPictureOfEverySetDecodesToItsTableSizeTimesTheScale) {
  for (int scale : assets::kPictureScales)
    for (const auto& asset : assets::kPictures) {
      SCOPED_TRACE(label(asset) + " in " + scaleName(scale));
      const QImage image = embeddedPicture(asset.holder, asset.index, scale);
      ASSERT_FALSE(image.isNull());
      EXPECT_EQ(image.width(), asset.width * scale);
      EXPECT_EQ(image.height(), asset.height * scale);
    }
}

TEST(AssetTable, EachSetsFilesAreNamedAfterTheTables) {
  const auto background = assets::findPicture(Holder::Imag, 0);
  const auto marker = assets::findPicture(Holder::Image3, 0);
  // Both results are dereferenced below, so a row that is not found has to stop the test here.
  ASSERT_TRUE(background && marker);
  // Scale 1 uses the table's name as it stands; the other scales put "@2x" or "@4x" before the
  // extension, whatever the extension is.
  EXPECT_EQ(assets::pictureFile(*background, 1), "background.jpg");
  EXPECT_EQ(assets::pictureFile(*background, 2), "background@2x.jpg");
  EXPECT_EQ(assets::pictureFile(*marker, 4), "marker_second@4x.ico");
}

// Pins which indices each holder has, in both directions: a missing index and an extra one both
// make the maps differ. Image5 has no index 4, so code that walks its indices cannot count
// straight from 0 to 8.
TEST(AssetTable, HoldersHaveExactlyTheirIndices) {
  const std::map<Holder, std::set<int>> expected{
      {Holder::Imag, {0}},   {Holder::Image7, {0}}, {Holder::Image1, {0}},
      {Holder::Image2, {0}}, {Holder::Image3, {0}},
      {Holder::Image4, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {Holder::Image5, {0, 1, 2, 3, 5, 6, 7, 8}}};
  std::map<Holder, std::set<int>> found;
  for (const auto& asset : assets::kPictures) found[asset.holder].insert(asset.index);
  EXPECT_EQ(found, expected);
  // The lookup has to agree with the table: it finds nothing for the gap inside Image5 and nothing
  // just past the last index of Image4.
  EXPECT_FALSE(assets::findPicture(Holder::Image5, 4));
  EXPECT_FALSE(assets::findPicture(Holder::Image4, 9));
}

// The frame header and JFIF version of a JPEG, read from its markers.
struct JpegLayout {
  // The -1 values mean "not found". No marker or version number can equal them, so a file without
  // the header fails the comparisons instead of passing by accident.
  int startOfFrame = -1;  // 0xC0 baseline, 0xC2 progressive
  int jfifMajor = -1, jfifMinor = -1;
  int width = 0, height = 0;
  std::vector<int> sampling;  // per component, 0xHV
};

// Walks the marker segments from the start of the file and picks up the JFIF and frame headers on
// the way. Data that does not begin with FF D8 returns the untouched defaults, and the walk stops
// at the first byte that is not FF where a marker should be.
JpegLayout jpegLayout(const QByteArray& b) {
  JpegLayout layout;
  if (b.size() < 4 || byteAt(b, 0) != 0xFF || byteAt(b, 1) != 0xD8) return layout;
  qsizetype at = 2;
  while (at + 4 <= b.size() && byteAt(b, at) == 0xFF) {
    const unsigned marker = byteAt(b, at + 1);
    const unsigned length = byteAt(b, at + 2) << 8 | byteAt(b, at + 3);
    const qsizetype body = at + 4;
    // The length 5 is given explicitly because the identifier includes its closing zero byte,
    // which a plain C string would drop.
    if (marker == 0xE0 && textAt(b, body, 5) == std::string("JFIF\0", 5)) {
      layout.jfifMajor = byteAt(b, body + 5);
      layout.jfifMinor = byteAt(b, body + 6);
    }
    // The codes C0 to CF are frame headers except C4, C8 and CC, which have other uses. Without
    // the exceptions a Huffman table segment (C4) would be read as a picture size.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      layout.startOfFrame = marker;
      layout.height = byteAt(b, body + 1) << 8 | byteAt(b, body + 2);
      layout.width = byteAt(b, body + 3) << 8 | byteAt(b, body + 4);
      const int components = byteAt(b, body + 5);
      // Each component takes three bytes: its id, its sampling factors and its quantization table.
      // The first id is at body + 6, so the factors are at body + 7, body + 10 and body + 13.
      for (int c = 0; c < components; ++c) layout.sampling.push_back(byteAt(b, body + 7 + 3 * c));
    }
    if (marker == 0xDA) break;  // the first scan: every header is behind us
    // The length counts its own two bytes but not the two of the marker. A segment at 2 with
    // length 16 is therefore followed by the next marker at 20.
    at += 2 + length;
  }
  return layout;
}

// The table's own pictures sample colour two by two, its background alone
// progressive; the larger sets, drawn scaled down, keep colour at every
// pixel, and are all baseline.
TEST(AssetTable, JpegsAreJfif101WithTheirSetsSampling) {
  for (int scale : assets::kPictureScales)
    for (const auto& asset : assets::kPictures) {
      // The same table also holds the icons, which have no JPEG markers to read.
      if (!std::string_view(asset.file).ends_with(".jpg")) continue;
      SCOPED_TRACE(label(asset) + " in " + scaleName(scale));
      const JpegLayout layout = jpegLayout(embedded(assets::pictureFile(asset, scale)));
      EXPECT_EQ(layout.startOfFrame, asset.holder == Holder::Imag && scale == 1 ? 0xC2 : 0xC0);
      EXPECT_EQ(layout.jfifMajor, 1);
      EXPECT_EQ(layout.jfifMinor, 1);
      EXPECT_EQ(layout.width, asset.width * scale);
      EXPECT_EQ(layout.height, asset.height * scale);
      EXPECT_EQ(layout.sampling, scale == 1 ? (std::vector<int>{0x22, 0x11, 0x11})
                                            : (std::vector<int>{0x11, 0x11, 0x11}));
    }
}

TEST(AssetTable, ClosedMouthIsOneFileAndNoOtherTwoFilesAreEqual) {
  const auto first = assets::findPicture(Holder::Image4, 0);
  const auto last = assets::findPicture(Holder::Image4, 8);
  ASSERT_TRUE(first && last);
  // The only pairs allowed to be equal, one for each scale. A pair is ordered, first picture then
  // last, and the search below looks it up in list order, so index 0 has to stand before index 8
  // in the picture table.
  std::set<std::pair<std::string, std::string>> closedMouths;
  std::vector<std::string> files;
  for (int scale : assets::kPictureScales) {
    EXPECT_EQ(embedded(assets::pictureFile(*first, scale)), embedded(assets::pictureFile(*last, scale)))
        << scaleName(scale);
    closedMouths.insert({assets::pictureFile(*first, scale), assets::pictureFile(*last, scale)});
    for (const auto& a : assets::kPictures) files.push_back(assets::pictureFile(a, scale));
  }
  for (const auto& s : assets::kSounds) files.emplace_back(s.file);
  files.emplace_back(assets::kProgramIcon);
  files.emplace_back(assets::kPointerPicture);
  for (std::size_t i = 0; i < files.size(); ++i)
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      if (closedMouths.contains({files[i], files[j]})) continue;
      // A missing file reads as empty bytes, so two missing files would also be reported here as
      // equal.
      EXPECT_NE(embedded(files[i]), embedded(files[j])) << files[i] << " = " << files[j];
    }
}

// One image of an icon file as its directory entry and bitmap header say.
struct IconEntry {
  int width, height, colours, bitsPerPixel;
  std::uint32_t bytes, offset;
};

// Reads the directory only: a 6-byte header, then 16 bytes for each image, so the second entry
// starts at 22. Data that is not an icon file (first word 0, type 1) gives an empty list, which
// the caller's count check turns into a failure.
std::vector<IconEntry> iconEntries(const QByteArray& b) {
  std::vector<IconEntry> entries;
  if (b.size() < 6 || u16At(b, 0) != 0 || u16At(b, 2) != 1) return entries;
  for (unsigned i = 0; i < u16At(b, 4); ++i) {
    const qsizetype e = 6 + 16 * i;
    // A side of 256 is written as 0, in the one byte the directory has.
    const auto side = [&](qsizetype at) { return byteAt(b, at) == 0 ? 256 : int(byteAt(b, at)); };
    entries.push_back({side(e), side(e + 1), int(byteAt(b, e + 2)),
                       int(u16At(b, e + 6)), u32At(b, e + 8), u32At(b, e + 12)});
  }
  return entries;
}

// Checks that the bitmap at the entry's offset agrees with what the directory says about it.
void expectBitmapHeader(const QByteArray& b, const IconEntry& e) {
  EXPECT_EQ(u32At(b, e.offset), 40u);
  EXPECT_EQ(u32At(b, e.offset + 4), std::uint32_t(e.width));
  // An icon's bitmap states twice its height, because the colour rows and the mask rows are
  // counted together: a 32-pixel image says 64.
  EXPECT_EQ(u32At(b, e.offset + 8), std::uint32_t(2 * e.height));
  EXPECT_EQ(u16At(b, e.offset + 12), 1u);
  EXPECT_EQ(u16At(b, e.offset + 14), unsigned(e.bitsPerPixel));
  EXPECT_EQ(u32At(b, e.offset + 16), 0u);  // uncompressed
}

TEST(AssetTable, IconFilesHaveTheirExactLayout) {
  struct Case {
    std::string_view file;
    qsizetype bytes;
    std::vector<IconEntry> entries;
  };
  // The sizes follow from the format. For an 8-bit 32 by 32 image, 40 header bytes, 1024 of
  // palette, 1024 of pixels and 128 of mask make 2216, and with the 22 bytes before it the file
  // has 2238. In the program icon four entries put the first image at 6 + 4 * 16 = 70, and each
  // later one starts where the one before ends: 70 + 744 = 814.
  const Case cases[] = {
      {"marker_hour.ico", 2238, {{32, 32, 0, 8, 2216, 22}}},
      {"marker_minute.ico", 2238, {{32, 32, 0, 8, 2216, 22}}},
      {"marker_second.ico", 2238, {{32, 32, 0, 8, 2216, 22}}},
      {"marker_hour@2x.ico", 16958, {{64, 64, 0, 32, 16936, 22}}},
      {"marker_minute@2x.ico", 16958, {{64, 64, 0, 32, 16936, 22}}},
      {"marker_second@2x.ico", 16958, {{64, 64, 0, 32, 16936, 22}}},
      {"marker_hour@4x.ico", 67646, {{128, 128, 0, 32, 67624, 22}}},
      {"marker_minute@4x.ico", 67646, {{128, 128, 0, 32, 67624, 22}}},
      {"marker_second@4x.ico", 67646, {{128, 128, 0, 32, 67624, 22}}},
      {assets::kProgramIcon, 281126,
       {{32, 32, 16, 4, 744, 70}, {16, 16, 16, 4, 296, 814}, {48, 48, 0, 32, 9640, 1110},
        {256, 256, 0, 32, 270376, 10750}}},
      {assets::kPointerPicture, 190, {{8, 8, 16, 4, 168, 22}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file));
    const QByteArray b = embedded(c.file);
    EXPECT_EQ(b.size(), c.bytes);
    const auto entries = iconEntries(b);
    // The loop indexes both lists by the same number, so their lengths must match first.
    ASSERT_EQ(entries.size(), c.entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].width, c.entries[i].width);
      EXPECT_EQ(entries[i].height, c.entries[i].height);
      EXPECT_EQ(entries[i].colours, c.entries[i].colours);
      EXPECT_EQ(entries[i].bitsPerPixel, c.entries[i].bitsPerPixel);
      EXPECT_EQ(entries[i].bytes, c.entries[i].bytes);
      EXPECT_EQ(entries[i].offset, c.entries[i].offset);
      expectBitmapHeader(b, entries[i]);
    }
  }
}

TEST(AssetTable, MarkerMasksLeaveOnlyARoundBallOfItsColour) {
  struct Case { Holder holder; int dominant; };  // 0 red, 1 green, 2 blue
  const Case cases[] = {{Holder::Image1, 2}, {Holder::Image2, 1}, {Holder::Image3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.holder));
    const QImage ball = embeddedPicture(c.holder, 0);
    ASSERT_EQ(ball.size(), QSize(32, 32));
    double sum[3] = {0, 0, 0};
    int opaque = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // Measured from the pixel's middle to the middle of the square at 16, so the ball is
        // judged alike on all four sides. Pixels between 14 and 16.2 belong to the rim and may be
        // either opaque or clear.
        const double r = std::hypot(x + 0.5 - 16, y + 0.5 - 16);
        const QRgb p = ball.pixel(x, y);
        if (r < 14) {
          EXPECT_EQ(qAlpha(p), 255) << x << "," << y;
        }
        if (r > 16.2) {
          EXPECT_EQ(qAlpha(p), 0) << x << "," << y;
        }
        if (qAlpha(p) == 255) {
          sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p);
          ++opaque;
        }
      }
    ASSERT_GT(opaque, 0);
    for (int other = 0; other < 3; ++other)
      if (other != c.dominant) {
        // All three sums cover the same opaque pixels, so their ratio is that of the mean channel
        // values.
        EXPECT_GT(sum[c.dominant], 1.3 * sum[other]);
      }
  }
}

// The larger markers are the same ball: brought down to 32 pixels they
// match the 32-pixel marker inside its rim. Their edge is an alpha ramp,
// not a step, and nothing shows outside the ball.
TEST(AssetTable, LargerMarkersAreTheSameBallWithASmoothEdge) {
  for (Holder h : {Holder::Image1, Holder::Image2, Holder::Image3})
    for (int scale : {2, 4}) {
      SCOPED_TRACE(std::to_string(int(h)) + " in " + scaleName(scale));
      const QImage ball = embeddedPicture(h, 0, scale);
      ASSERT_EQ(ball.size(), QSize(32 * scale, 32 * scale));
      const double centre = 16.0 * scale;
      int partial = 0;
      for (int y = 0; y < ball.height(); ++y)
        for (int x = 0; x < ball.width(); ++x) {
          // Dividing by the scale gives the distance in pixels of the 1x marker, so one radius
          // serves both sets. At scale 2 the alpha must be full below 14.9 and zero above 15.9; at
          // scale 4 the limits are 15.15 and 15.65.
          const double r = std::hypot(x + 0.5 - centre, y + 0.5 - centre) / scale;
          const int alpha = qAlpha(ball.pixel(x, y));
          // The ball's radius is 15.4 of its 32 pixels; a pixel reaches
          // less than one pixel of the 1x marker beyond its centre.
          if (r < 15.4 - 1.0 / scale) {
            EXPECT_EQ(alpha, 255) << x << "," << y;
          }
          if (r > 15.4 + 1.0 / scale) {
            EXPECT_EQ(alpha, 0) << x << "," << y;
          }
          partial += alpha > 0 && alpha < 255;
        }
      // The bound grows with the scale as the rim's length does: more than 128 partly clear pixels
      // at scale 2, more than 256 at scale 4.
      EXPECT_GT(partial, 2 * 32 * scale) << "the rim is soft all round";

      const QImage small = ball.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      const QImage original = embeddedPicture(h, 0);
      double sum = 0;
      int count = 0;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          // Keeps away from the rim, where the soft edge and the hard mask differ by design and
          // would swamp the colour comparison.
          if (std::hypot(x + 0.5 - 16, y + 0.5 - 16) > 13) continue;
          const QRgb a = small.pixel(x, y), b = original.pixel(x, y);
          sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                 std::abs(qBlue(a) - qBlue(b));
          count += 3;
        }
      EXPECT_LT(sum / count, 6) << "mean difference per channel";
    }
}

TEST(AssetTable, MarkerBallsAreShaded) {
  // A lit ball: a bright highlight and a darker shaded side, not a flat disc.
  for (Holder h : {Holder::Image1, Holder::Image2, Holder::Image3}) {
    const QImage ball = embeddedPicture(h, 0);
    // The starting values are the wrong way round on purpose: if no pixel were opaque, the
    // difference would be -765 and the test would fail.
    int brightest = 0, darkest = 255 * 3;
    for (int y = 4; y < 28; ++y)
      for (int x = 4; x < 28; ++x) {
        const QRgb p = ball.pixel(x, y);
        if (qAlpha(p) != 255) continue;
        const int v = qRed(p) + qGreen(p) + qBlue(p);
        brightest = std::max(brightest, v);
        darkest = std::min(darkest, v);
      }
    EXPECT_GT(brightest - darkest, 300) << int(h);
  }
}

TEST(AssetTable, ProgramIconHoldsTheDrawnMonitorAndItsSmoothLargeCopies) {
  QByteArray bytes = embedded(assets::kProgramIcon);
  // The buffer reads from the byte array through a pointer and the reader from the buffer, so both
  // must outlive the reader; the order of declaration ensures that.
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer, "ico");
  ASSERT_EQ(reader.imageCount(), 4);
  // Keyed by width, so the count of four checked after the loop also shows that no two images
  // share a size.
  std::map<int, double> coverage;  // the share of the square the monitor covers
  for (int i = 0; i < reader.imageCount(); ++i) {
    ASSERT_TRUE(reader.jumpToImage(i));
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull());
    SCOPED_TRACE(image.width());
    int opaque = 0, partial = 0;
    double covered = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const int alpha = qAlpha(image.pixel(x, y));
        opaque += alpha == 255;
        partial += alpha > 0 && alpha < 255;
        covered += alpha / 255.0;
      }
    const int pixels = image.width() * image.height();
    // A monitor, not an empty or a full square.
    EXPECT_GT(opaque, pixels / 2);
    EXPECT_LT(opaque, pixels);
    // The drawn ones have a mask only; the large ones soft edges.
    if (image.width() > 32) EXPECT_GT(partial, 0);
    else EXPECT_EQ(partial, 0);
    coverage[image.width()] = covered / pixels;
  }
  ASSERT_EQ(coverage.size(), 4u);
  EXPECT_EQ(coverage.begin()->first, 16);
  // The large ones draw the 32-pixel design at their size, not a part of it.
  for (int side : {48, 256}) {
    // Looked up before the subscript below, which would quietly insert a coverage of 0 for a
    // missing size.
    ASSERT_TRUE(coverage.count(side)) << side;
    EXPECT_NEAR(coverage[side], coverage[32], 0.05) << side;
  }
}

TEST(AssetTable, PointerPictureIsFullyTransparent) {
  const QByteArray b = embedded(assets::kPointerPicture);
  ASSERT_EQ(b.size(), 190);
  // The pixels start after the 22 directory bytes, the 40 header bytes and 16 palette entries of 4
  // bytes, at 126. Eight rows of 4 bytes hold the colours up to 158, and eight mask rows, each
  // padded to 4 bytes, fill the rest up to 190. Zero colour under a set mask bit leaves the
  // background as it is.
  const qsizetype colourBits = 22 + 40 + 16 * 4;
  for (qsizetype i = colourBits; i < colourBits + 32; ++i) EXPECT_EQ(byteAt(b, i), 0u) << i;
  for (qsizetype i = colourBits + 32; i < 190; ++i) EXPECT_EQ(byteAt(b, i), 0xFFu) << i;
  const QImage image = QImage::fromData(b).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(image.size(), QSize(8, 8));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(qAlpha(image.pixel(x, y)), 0);
}

// One field of a WAVE file: a four-character code, or a little-endian
// number of 2 or 4 bytes.
struct Field {
  // A field with text is compared as four characters, and its size and value are then ignored.
  // With empty text, size 2 reads two bytes and any other size reads four.
  qsizetype at;
  std::string_view text;
  int size;
  std::uint32_t value;
};

void expectFields(const QByteArray& b, const std::vector<Field>& fields) {
  for (const Field& f : fields) {
    SCOPED_TRACE("field at " + std::to_string(f.at));
    if (!f.text.empty()) EXPECT_EQ(textAt(b, f.at, 4), f.text);
    else if (f.size == 2) EXPECT_EQ(u16At(b, f.at), f.value);
    else EXPECT_EQ(u32At(b, f.at), f.value);
  }
}

// The fields both kinds of sound share, from the RIFF header up to byte 38, for a single channel.
// What follows depends on the format, so each caller appends its own fields with offsets from 38
// on.
std::vector<Field> commonHead(std::uint32_t riffSize, std::uint32_t fmtSize, unsigned tag,
                              std::uint32_t rate, std::uint32_t bytesPerSecond, unsigned align,
                              unsigned bits, unsigned extra) {
  return {{0, "RIFF", 4, 0},   {4, "", 4, riffSize},  {8, "WAVE", 4, 0},
          {12, "fmt ", 4, 0},  {16, "", 4, fmtSize},  {20, "", 2, tag},
          {22, "", 2, 1},      {24, "", 4, rate},     {28, "", 4, bytesPerSecond},
          {32, "", 2, align},  {34, "", 2, bits},     {36, "", 2, extra}};
}

std::string_view soundFile(int number) {
  const auto s = assets::findSound(number);
  return s ? s->file : std::string_view();
}

TEST(AssetTable, HourStrokeIsPcmWithEveryField) {
  const QByteArray b = embedded(soundFile(101));
  ASSERT_EQ(b.size(), 28408);
  // The numbers depend on each other: 14175 samples of 2 bytes are 28350 data bytes, which start
  // at 58 and end at 28408, the file's size. The RIFF size leaves out its own 8 header bytes,
  // hence 28400.
  auto fields = commonHead(28400, 18, 1, 44100, 88200, 2, 16, 0);
  fields.insert(fields.end(), {{38, "fact", 4, 0}, {42, "", 4, 4}, {46, "", 4, 14175},
                               {50, "data", 4, 0}, {54, "", 4, 28350}});
  expectFields(b, fields);
}

TEST(AssetTable, ChimesAreLayer3FramesWithEveryField) {
  struct Case {
    int number;
    qsizetype bytes;
    std::uint32_t riffSize, samples, dataBytes;
    int frames;
  };
  // Each frame takes 96 bytes and stands for 576 samples, so 45 frames give 4320 data bytes and
  // 25920 samples, and 34 give 3264 and 19584. Change one column and the others have to follow.
  const Case cases[] = {{102, 4392, 4382, 25920, 4320, 45}, {103, 3336, 3326, 19584, 3264, 34}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    const QByteArray b = embedded(soundFile(c.number));
    ASSERT_EQ(b.size(), c.bytes);
    // The format chunk is 30 bytes here: the 18 of the plain one and the 12 extra bytes announced
    // by the last argument, which are the five fields from 38 to 49.
    auto fields = commonHead(c.riffSize, 30, 0x55, 24000, 4000, 1, 0, 12);
    fields.insert(fields.end(),
                  {{38, "", 2, 1}, {40, "", 4, 2}, {44, "", 2, 96}, {46, "", 2, 1},
                   {48, "", 2, 1393}, {50, "fact", 4, 0}, {54, "", 4, 4}, {58, "", 4, c.samples},
                   {62, "data", 4, 0}, {66, "", 4, c.dataBytes}});
    expectFields(b, fields);
    // The file has two bytes after the end its RIFF size gives: 8 + 4382 + 2 = 4392. They are the
    // zeros checked last.
    EXPECT_EQ(qsizetype(8 + c.riffSize + 2), b.size());
    for (int f = 0; f < c.frames; ++f) {
      // Frames lie back to back with no gap, so the third one starts at 70 + 2 * 96 = 262.
      const qsizetype at = 70 + 96 * f;
      EXPECT_EQ(b.mid(at, 4), QByteArray("\xFF\xF3\x44\xC4", 4)) << "frame " << f;
    }
    EXPECT_EQ(b.right(2), QByteArray(2, '\0'));
  }
}

TEST(AssetTable, HourStrokeStartsAndEndsInSilenceAndRingsBetween) {
  const QByteArray b = embedded(soundFile(101));
  ASSERT_EQ(b.size(), 28408);
  // The cast to a signed 16-bit type turns 0xFFFF into -1 instead of 65535. Widening to int
  // afterwards lets neighbours be subtracted without overflow. The size check above keeps the last
  // sample, at 58 + 2 * 14174 = 28406, inside the file.
  auto sample = [&](int i) { return int(static_cast<std::int16_t>(u16At(b, 58 + 2 * i))); };
  int peak = 0;
  for (int i = 0; i < 14175; ++i) peak = std::max(peak, std::abs(sample(i)));
  EXPECT_GT(peak, 16000);
  // The most negative sample would give 32768 here, so clipping fails at either end of the range.
  EXPECT_LT(peak, 32767);  // never clipped
  // No click: the first and the last samples are near zero and the signal
  // does not jump between neighbours.
  EXPECT_LT(std::abs(sample(0)), 200);
  EXPECT_LT(std::abs(sample(14174)), 50);
  int steepest = 0;
  for (int i = 1; i < 14175; ++i)
    steepest = std::max(steepest, std::abs(sample(i) - sample(i - 1)));
  EXPECT_LT(steepest, 16000);
}

}  // namespace
}  // namespace velmora::asset_test
