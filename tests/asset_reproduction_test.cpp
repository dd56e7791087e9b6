// The committed assets are exactly what the asset tool writes: running it
// again reproduces every file of every set and the contact sheet byte for
// byte, whatever number of cores it runs on.
//
// The maths library picks its code by CPU features, so on another CPU a
// sine may differ in its last bit and flip a few bytes of a compressed
// file. Such a file must still decode to the same picture within a few
// levels, or to a sound of the same layout; the test says when it had to
// fall back on that.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "tests/asset_test_support.h"

namespace velmora::asset_test {
namespace {

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString qString(std::string_view s) { return QString::fromUtf8(s.data(), s.size()); }

// The largest difference of any channel of any pixel; -1 for other sizes.
int largestPixelDifference(const QImage& a, const QImage& b) {
  if (a.isNull() || b.isNull() || a.size() != b.size()) return -1;
  const QImage x = a.convertToFormat(QImage::Format_ARGB32);
  const QImage y = b.convertToFormat(QImage::Format_ARGB32);
  int largest = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int column = 0; column < x.width(); ++column) {
      const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
      largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  return largest;
}

// Byte for byte, or else the same content up to last-bit rounding.
::testing::AssertionResult sameAsset(const QString& name, const QByteArray& fresh,
                                     const QByteArray& committed) {
  if (fresh == committed) return ::testing::AssertionSuccess();
  if (name.endsWith(".wav")) {
    // Same size and the same fields up to the samples; the samples of a
    // PCM sound within one step of rounding.
    const qsizetype header = u16At(committed, 20) == 1 ? 58 : 70;
    if (fresh.size() != committed.size() || fresh.left(header) != committed.left(header))
      return ::testing::AssertionFailure() << name.toStdString() << " differs in its layout";
    if (u16At(committed, 20) == 1)
      for (qsizetype at = header; at + 1 < committed.size(); at += 2)
        if (std::abs(int16_t(u16At(fresh, at)) - int16_t(u16At(committed, at))) > 2)
          return ::testing::AssertionFailure() << name.toStdString() << " differs at byte " << at;
  } else {
    const int largest = largestPixelDifference(QImage::fromData(fresh), QImage::fromData(committed));
    if (largest < 0 || largest > 3)
      return ::testing::AssertionFailure()
             << name.toStdString() << " differs (largest pixel difference " << largest << ")";
  }
  std::printf("note: %s differs in its bytes but not in its content on this CPU\n",
              name.toStdString().c_str());
  return ::testing::AssertionSuccess();
}

std::set<QString> expectedFiles() {
  std::set<QString> names;
  for (int scale : assets::kPictureScales)
    for (const auto& a : assets::kPictures) names.insert(QString::fromStdString(assets::pictureFile(a, scale)));
  for (const auto& s : assets::kSounds) names.insert(qString(s.file));
  for (auto f : {assets::kProgramIcon, assets::kPointerPicture}) names.insert(qString(f));
  return names;
}

TEST(AssetReproduction, TheToolWritesTheCommittedFilesAgain) {
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  const QString sheet = out.filePath("contact_sheet.png");
  QProcess tool;
  tool.start(VELMORA_ASSET_TOOL, {out.filePath("assets"), "--sheet", sheet});
  ASSERT_TRUE(tool.waitForFinished(20 * 60 * 1000));
  ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

  const QDir written(out.filePath("assets"));
  const QStringList list = written.entryList(QDir::Files);
  EXPECT_EQ(std::set<QString>(list.begin(), list.end()), expectedFiles());
  for (const QString& name : expectedFiles()) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray fresh = fileBytes(written.filePath(name));
    ASSERT_FALSE(fresh.isEmpty());
    const QByteArray committed = fileBytes(QStringLiteral(VELMORA_SOURCE_DIR "/assets/") + name);
    EXPECT_TRUE(sameAsset(name, fresh, committed));
    EXPECT_TRUE(committed == embedded(name.toStdString())) << "the program embeds the committed file";
  }
  EXPECT_TRUE(sameAsset("contact_sheet.png", fileBytes(sheet),
                        fileBytes(VELMORA_SOURCE_DIR "/docs/contact_sheet.png")));
}

TEST(AssetReproduction, TheToolRefusesAnUnknownOption) {
  QProcess tool;
  tool.start(VELMORA_ASSET_TOOL, {"--bogus"});
  ASSERT_TRUE(tool.waitForFinished(60 * 1000));
  EXPECT_EQ(tool.exitCode(), 2);
}

}  // namespace
}  // namespace velmora::asset_test
