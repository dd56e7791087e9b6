// The assets embedded without Qt: every file the asset table names, at
// every scale, comes back byte for byte as it is in assets/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "assets/asset_table.h"
#include "platform/x11/embedded_assets.h"
#include "tests/x11_test_support.h"

namespace velmora {
namespace {

using x11_test::readAsset;

// Copies the bytes out of the asset's view, so a result can be compared with a vector read from
// disk and stays as it was whatever later happens to the embedded pages. A name that is not
// embedded gives an empty vector.
std::vector<std::uint8_t> embedded(const std::string& file) {
  const auto bytes = embeddedAsset(file);
  return {bytes.begin(), bytes.end()};
}

// Every file the table names: each picture in every set, the sounds, the
// program icon and the pointer picture.
std::vector<std::string> tableFiles() {
  std::vector<std::string> files;
  for (const auto& picture : assets::kPictures)
    for (int scale : assets::kPictureScales) files.push_back(assets::pictureFile(picture, scale));
  for (const auto& sound : assets::kSounds) files.emplace_back(sound.file);
  files.emplace_back(assets::kProgramIcon);
  files.emplace_back(assets::kPointerPicture);
  return files;
}

TEST(X11EmbeddedAssets, EveryFileOfTheTableIsTheFileInAssets) {
  const auto files = tableFiles();
  // 22 pictures in 3 sets make 66 names, the 3 sounds and the 2 single files bring them to 71. The
  // count is written out because the loop below would pass on a table that had lost entries.
  ASSERT_EQ(files.size(), 22u * 3 + 3 + 2);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const auto expected = readAsset(file);
    // Without this, a file absent from both places could compare equal as empty against empty.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(embedded(file), expected);
  }
}

TEST(X11EmbeddedAssets, EveryFileInTheAssetsFolderIsEmbedded) {
  std::set<std::string> onDisk;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(VELMORA_SOURCE_DIR) + "/assets")) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".jpg" || extension == ".ico" || extension == ".wav")
      onDisk.insert(entry.path().filename().string());
  }
  std::set<std::string> inProgram;
  for (const EmbeddedAsset& asset : embeddedAssets()) inProgram.emplace(asset.file);
  EXPECT_EQ(inProgram, onDisk);
  const auto files = tableFiles();
  // With the comparison above, the folder, the program and the table must name the same files; a
  // picture added to the folder but not to the table fails here.
  EXPECT_EQ(inProgram, std::set<std::string>(files.begin(), files.end()));
}

TEST(X11EmbeddedAssets, TheTableIsSortedByNameWithoutRepeats) {
  const auto assets = embeddedAssets();
  // The negated comparison finds the first neighbours not in strictly rising order. Equal names
  // count too, since neither is less than the other, so reaching the end proves both order and
  // uniqueness.
  EXPECT_TRUE(std::adjacent_find(assets.begin(), assets.end(), [](const auto& a, const auto& b) {
                return !(a.file < b.file);
              }) == assets.end());
}

TEST(X11EmbeddedAssets, AnUnknownNameGivesNoBytes) {
  EXPECT_TRUE(embeddedAsset("").empty());
  EXPECT_TRUE(embeddedAsset("background.png").empty());
  EXPECT_TRUE(embeddedAsset("Background.jpg").empty());
  EXPECT_TRUE(embeddedAsset("assets/background.jpg").empty());
  EXPECT_TRUE(embeddedAsset("background@8x.jpg").empty());
  EXPECT_TRUE(embeddedAsset("zzz").empty());
  EXPECT_TRUE(embeddedAsset("CMakeLists.txt").empty());
  EXPECT_TRUE(embeddedAsset("asset_table.h").empty());
}

TEST(X11EmbeddedAssets, TheBytesReadTheSameAfterTheirPagesAreLetGo) {
  // The copy has to be taken before the release, or both sides would be read afterwards.
  const auto before = embedded("background@4x.jpg");
  letGoOfEmbeddedAssets();
  EXPECT_EQ(embedded("background@4x.jpg"), before);
  EXPECT_EQ(embedded("sound_101.wav"), readAsset("sound_101.wav"));
}

}  // namespace
}  // namespace velmora
