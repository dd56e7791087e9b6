// Twips and device pixels as every runtime draws them: 15 twips a pixel
// at 96 dots an inch, a half pixel rounded up, a picture's natural size
// its table's pixels at 96 dots an inch.
#include "platform/twips.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(Twips, ToPixelsAtTheScreensResolution) {
  struct Case {
    double twips, dots;
    int pixels;
  };
  const Case cases[] = {
      {15, 96, 1},       {15360, 96, 1024}, {7.5, 96, 1},      {7.4, 96, 0},
      {1902, 96, 127},   {1440, 144, 144},  {-1944, 96, -130}, {11556, 192, 1541},
      {0.0, 96, 0},      {22.5, 96, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(twipsToPixels(c.twips, c.dots), c.pixels) << c.twips << " twips at " << c.dots;
}

TEST(Twips, NaturalSizesAndScreenSides) {
  EXPECT_EQ(naturalPixels(32, 96), 32);
  EXPECT_EQ(naturalPixels(32, 144), 48);
  EXPECT_EQ(naturalPixels(32, 192), 64);
  EXPECT_EQ(naturalPixels(221, 120), 276);  // 276.25
  EXPECT_EQ(pixelsToTwips(1024, 96), 15360.0f);
  EXPECT_EQ(pixelsToTwips(768, 96), 11520.0f);
  EXPECT_EQ(pixelsToTwips(2160, 192), 16200.0f);
  EXPECT_EQ(pixelsToTwips(1080, 120), 12960.0f);
}

}  // namespace
}  // namespace velmora
