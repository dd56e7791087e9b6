// The committed assets are exactly what the asset tool writes: running it
// again reproduces every file and the contact sheet byte for byte.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <set>

#include "tests/asset_test_support.h"

namespace velmora::asset_test {
namespace {

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString qString(std::string_view s) { return QString::fromUtf8(s.data(), s.size()); }

std::set<QString> expectedFiles() {
  std::set<QString> names;
  for (const auto& a : assets::kPictures) names.insert(qString(a.file));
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
  ASSERT_TRUE(tool.waitForFinished(10 * 60 * 1000));
  ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

  const QDir written(out.filePath("assets"));
  const QStringList list = written.entryList(QDir::Files);
  EXPECT_EQ(std::set<QString>(list.begin(), list.end()), expectedFiles());
  for (const QString& name : expectedFiles()) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray fresh = fileBytes(written.filePath(name));
    ASSERT_FALSE(fresh.isEmpty());
    EXPECT_TRUE(fresh == fileBytes(QStringLiteral(VELMORA_SOURCE_DIR "/assets/") + name));
    EXPECT_TRUE(fresh == embedded(name.toStdString()));
  }
  EXPECT_TRUE(fileBytes(sheet) == fileBytes(VELMORA_SOURCE_DIR "/docs/contact_sheet.png"));
}

TEST(AssetReproduction, TheToolRefusesAnUnknownOption) {
  QProcess tool;
  tool.start(VELMORA_ASSET_TOOL, {"--bogus"});
  ASSERT_TRUE(tool.waitForFinished(60 * 1000));
  EXPECT_EQ(tool.exitCode(), 2);
}

}  // namespace
}  // namespace velmora::asset_test
