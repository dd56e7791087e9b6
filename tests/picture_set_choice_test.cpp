// Which set each picture is drawn from: the scene runs on the virtual
// runtime on a table of screens, through an Activate, a head turn and a
// quarter chime, and every size it draws at, in device pixels as the
// runtimes turn twips into them, is drawn from the set worked out by hand
// for that screen. (That the drawing layer decodes only the chosen file
// is the X11 drawing test's.)
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "assets/asset_table.h"
#include "platform/twips.h"
#include "scene_fixture.h"

namespace velmora::testing {
namespace {

struct Screen {
  int width, height;  // logical pixels at 96 DPI
  double ratio;
  // The set each holder is drawn from.
  int background, patch, mouth, head, markers;
};

std::ostream& operator<<(std::ostream& out, const Screen& s) {
  return out << s.width << " x " << s.height << " at a ratio of " << s.ratio;
}

const Screen kScreens[] = {
    {800, 600, 1, 1, 1, 1, 1, 1},      // the background 602 pixels high: 640 suffice
    {1024, 768, 1, 2, 2, 2, 2, 1},     // 770: just over the 1x set
    {1366, 768, 1, 2, 2, 2, 2, 1},     // the height decides, not the width
    {1920, 1080, 1, 2, 2, 2, 2, 1},    // 1083 of 1280
    {2560, 1440, 1, 4, 4, 4, 4, 1},    // 1444
    {3840, 2160, 1, 4, 4, 4, 4, 1},    // 2166 of 2560
    {1080, 1920, 1, 4, 4, 4, 4, 1},    // portrait: 1926
    {1280, 720, 1.5, 2, 2, 2, 2, 2},   // a 48-pixel marker from the 64-pixel icon
    {1920, 1080, 2, 4, 4, 4, 4, 2},    // a 4K panel at scale 2: the marker at 64
    {1024, 768, 2, 4, 4, 4, 4, 2},
};

class PictureSetChoice : public SceneTest, public ::testing::WithParamInterface<Screen> {
 protected:
  // Every picture the scene draws: the background, the patch and the
  // hands at Activate, a head turn at 10:35:21, the mouth at 10:45.
  void runTheScene() {
    runtime.setScreenSizePixels(GetParam().width, GetParam().height);
    runtime.queueRandom(0.9f);  // no head turn at Activate's tick
    startAt({2026, 12, 22, 10, 35, 20}, 500);
    runtime.queueRandom({0.0f, 0.2f});  // then one, to the first side
    runtime.advance(2000);
    runtime.advanceTo({2026, 12, 22, 10, 45, 1});
    ASSERT_FALSE(drawsOf(Holder::Image4).empty());
    ASSERT_FALSE(drawsOf(Holder::Image5).empty());
  }

  struct Size {
    int width, height;
  };
  Size deviceSize(const DrawRecord& draw, const assets::PictureAsset& asset) const {
    const double dots = 96 * GetParam().ratio;
    if (draw.width) return {twipsToPixels(*draw.width, dots), twipsToPixels(*draw.height, dots)};
    return {naturalPixels(asset.width, dots), naturalPixels(asset.height, dots)};
  }

  int expectedScale(Holder holder) const {
    const Screen& s = GetParam();
    switch (holder) {
      case Holder::Imag: return s.background;
      case Holder::Image7: return s.patch;
      case Holder::Image4: return s.mouth;
      case Holder::Image5: return s.head;
      default: return s.markers;
    }
  }
};

TEST_P(PictureSetChoice, EachPictureComesFromTheSmallestSetAtLeastItsDrawnSize) {
  runTheScene();
  for (const DrawRecord& draw : runtime.draws()) {
    const auto asset = assets::findPicture(draw.picture.holder, draw.picture.index);
    ASSERT_TRUE(asset);
    const Size size = deviceSize(draw, *asset);
    const int scale = expectedScale(draw.picture.holder);
    SCOPED_TRACE(assets::pictureName(draw.picture) + " drawn at " + std::to_string(size.width) +
                 " x " + std::to_string(size.height));
    EXPECT_EQ(assets::pictureScaleFor(*asset, size.width, size.height), scale);
    // Scaled down only, never up, unless even the largest set is smaller.
    if (scale < 4) {
      EXPECT_LE(size.width, asset->width * scale);
      EXPECT_LE(size.height, asset->height * scale);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, PictureSetChoice, ::testing::ValuesIn(kScreens));

TEST(PictureSetChoiceRule, SmallestCoveringSetOrElseTheLargest) {
  const auto patch = assets::findPicture(Holder::Image7, 0);  // 372 x 319
  ASSERT_TRUE(patch);
  struct Case {
    int width, height, scale;
  };
  const Case cases[] = {
      {372, 319, 1}, {1, 1, 1},  {373, 319, 2}, {372, 320, 2},
      {744, 638, 2}, {745, 10, 4}, {1488, 1276, 4}, {5000, 5000, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(assets::pictureScaleFor(*patch, c.width, c.height), c.scale)
        << c.width << " x " << c.height;
}

}  // namespace
}  // namespace velmora::testing
