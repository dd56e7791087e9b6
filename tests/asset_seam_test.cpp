// Frames join the background of their own set: outside the part that
// animates, every mouth and head frame and the dial patch show what the
// background shows there, to within JPEG noise; inside, the animated frames
// really change. The hand markers land inside the dial patch and on the
// dial.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "tests/asset_test_support.h"
#include "tools/asset_tool/scene_layout.h"

namespace velmora::asset_test {
namespace {

using asset_tool::MotionMask;
using asset_tool::Region;

// Mean absolute difference per channel at JPEG-noise level: well under
// what a frame misplaced by one pixel gives.
constexpr double kNoiseLevel = 2.0;

struct Rgbf {
  double r, g, b;
};

// The background at a point, bilinear between pixel centres.
Rgbf sampleAt(const QImage& image, double x, double y) {
  const double fx = std::clamp(x - 0.5, 0.0, image.width() - 1.0);
  const double fy = std::clamp(y - 0.5, 0.0, image.height() - 1.0);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const int x1 = std::min(x0 + 1, image.width() - 1), y1 = std::min(y0 + 1, image.height() - 1);
  const double tx = fx - x0, ty = fy - y0;
  auto at = [&](int px, int py) {
    const QRgb p = image.pixel(px, py);
    return Rgbf{double(qRed(p)), double(qGreen(p)), double(qBlue(p))};
  };
  auto lerp = [](Rgbf a, Rgbf b, double t) {
    return Rgbf{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
  };
  return lerp(lerp(at(x0, y0), at(x1, y0), tx), lerp(at(x0, y1), at(x1, y1), tx), ty);
}

// The background point under the centre of frame pixel (i, j).
QPointF backgroundPoint(const QImage& frame, Region region, int i, int j) {
  return {region.x + (i + 0.5) * region.width / frame.width(),
          region.y + (j + 0.5) * region.height / frame.height()};
}

using PixelFilter = std::function<bool(QPointF backgroundPoint, int i, int j)>;

// Mean absolute difference per channel between the frame and the
// background resampled to the frame's pixels, over the pixels `keep` takes.
double difference(const QImage& frame, Region region, const QImage& background,
                  const PixelFilter& keep) {
  double sum = 0;
  long count = 0;
  for (int j = 0; j < frame.height(); ++j)
    for (int i = 0; i < frame.width(); ++i) {
      const QPointF p = backgroundPoint(frame, region, i, j);
      if (!keep(p, i, j)) continue;
      const Rgbf b = sampleAt(background, p.x(), p.y());
      const QRgb f = frame.pixel(i, j);
      sum += std::abs(qRed(f) - b.r) + std::abs(qGreen(f) - b.g) + std::abs(qBlue(f) - b.b);
      count += 3;
    }
  return count ? sum / count : 0;
}

PixelFilter outside(const MotionMask* motion) {
  return [motion](QPointF p, int, int) { return !motion || !motion->contains(p.x(), p.y()); };
}

PixelFilter inside(const MotionMask& motion) {
  return [motion](QPointF p, int, int) { return motion.contains(p.x(), p.y()); };
}

// The outermost three pixels, where a seam would show.
PixelFilter border(const QImage& frame, const MotionMask* motion) {
  return [&frame, motion](QPointF p, int i, int j) {
    const bool edge = i < 3 || j < 3 || i >= frame.width() - 3 || j >= frame.height() - 3;
    return edge && (!motion || !motion->contains(p.x(), p.y()));
  };
}

struct FrameCase {
  Holder holder;
  int index;
  Region region;             // in pixels of the 1x background
  const MotionMask* motion;  // null: nothing animates
};

// A set's pictures measured in its own background's pixels: the regions
// and the animated parts grow with the scale.
Region inSet(Region r, int scale) {
  return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

MotionMask inSet(MotionMask m, int scale) {
  for (int i = 0; i < m.count; ++i) {
    auto& e = m.parts[i];
    e = {e.centreX * scale, e.centreY * scale, e.radiusX * scale, e.radiusY * scale};
  }
  return m;
}

std::vector<FrameCase> everyFrame() {
  std::vector<FrameCase> cases{{Holder::Image7, 0, asset_tool::kDialPatchRegion, nullptr}};
  for (const auto& a : assets::kPictures) {
    if (a.holder == Holder::Image4)
      cases.push_back({a.holder, a.index, asset_tool::kMouthRegion, &asset_tool::kMouthMotion});
    if (a.holder == Holder::Image5)
      cases.push_back({a.holder, a.index, asset_tool::kHeadRegion, &asset_tool::kHeadMotion});
  }
  return cases;
}

// Each case runs for every set, against that set's background.
class AssetSeams : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    scale = GetParam();
    background = embeddedPicture(Holder::Imag, 0, scale);
    ASSERT_EQ(background.size(), QSize(640 * scale, 640 * scale));
    mouthMotion = inSet(asset_tool::kMouthMotion, scale);
    headMotion = inSet(asset_tool::kHeadMotion, scale);
    for (FrameCase c : everyFrame()) {
      c.region = inSet(c.region, scale);
      if (c.motion) c.motion = c.motion == &asset_tool::kMouthMotion ? &mouthMotion : &headMotion;
      frames.push_back(c);
    }
  }
  QImage frame(const FrameCase& c) const { return embeddedPicture(c.holder, c.index, scale); }

  int scale = 1;
  QImage background;
  MotionMask mouthMotion{}, headMotion{};
  std::vector<FrameCase> frames;
};

INSTANTIATE_TEST_SUITE_P(EverySet, AssetSeams, ::testing::ValuesIn(assets::kPictureScales),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "scale" + std::to_string(info.param);
                         });

// The background resampled to a frame's pixels over its region moved
// `shift` pixels to the right: what a frame misplaced by that much shows.
QImage misplacedBackground(const QImage& background, const QImage& frame, Region region,
                           double shift) {
  QImage shifted(frame.size(), QImage::Format_ARGB32);
  region.x += shift;
  for (int j = 0; j < frame.height(); ++j)
    for (int i = 0; i < frame.width(); ++i) {
      const QPointF p = backgroundPoint(frame, region, i, j);
      const Rgbf s = sampleAt(background, p.x(), p.y());
      shifted.setPixel(i, j, qRgb(int(std::lround(s.r)), int(std::lround(s.g)),
                                  int(std::lround(s.b))));
    }
  return shifted;
}

TEST_P(AssetSeams, FramesShowTheBackgroundOutsideTheirAnimatedPart) {
  for (const FrameCase& c : frames) {
    SCOPED_TRACE("holder " + std::to_string(int(c.holder)) + " index " + std::to_string(c.index));
    const QImage frame = this->frame(c);
    ASSERT_FALSE(frame.isNull());
    const double whole = difference(frame, c.region, background, outside(c.motion));
    const double edge = difference(frame, c.region, background, border(frame, c.motion));
    // One pixel of the 1x set: what a frame misplaced in the scene shows.
    const QImage off = misplacedBackground(background, frame, c.region, scale);
    const double offByOne = difference(off, c.region, background, outside(c.motion));
    std::printf("seam %dx holder %d index %d: outside the animated part %.2f, border %.2f"
                " (one pixel off: %.2f)\n",
                scale, int(c.holder), c.index, whole, edge, offByOne);
    EXPECT_LT(whole, kNoiseLevel);
    EXPECT_LT(edge, kNoiseLevel);
    // Closer to the background than the background is to itself moved by
    // one pixel, whatever the region holds.
    EXPECT_LT(whole, offByOne);
  }
}

TEST_P(AssetSeams, TheNoiseLevelIsBelowAOnePixelMisplacement) {
  // Where the frame's surroundings have detail (the dial, the face), one
  // pixel of misplacement already exceeds the noise level: passing the
  // threshold means more than "roughly the right picture".
  for (const FrameCase& c : frames) {
    if (c.holder == Holder::Image5 || c.index != 0) continue;
    const QImage frame = this->frame(c);
    const QImage off = misplacedBackground(background, frame, c.region, scale);
    EXPECT_GT(difference(off, c.region, background, outside(c.motion)), kNoiseLevel)
        << "holder " << int(c.holder);
  }
}

TEST_P(AssetSeams, MouthFramesOpenAndCloseInsideTheirAnimatedPart) {
  // Measured against the background inside the mouth's part; the closed
  // mouth gives the level of resampling and JPEG noise there.
  const Region region = inSet(asset_tool::kMouthRegion, scale);
  auto change = [&](int index) {
    return difference(embeddedPicture(Holder::Image4, index, scale), region, background,
                      inside(mouthMotion));
  };
  const double rest = change(0);
  for (int index = 1; index <= 7; ++index) EXPECT_GT(change(index), rest + 3) << index;
  for (int index = 1; index <= 3; ++index) EXPECT_LT(change(index), change(index + 1)) << index;
  for (int index = 4; index <= 6; ++index) EXPECT_GT(change(index), change(index + 1)) << index;
  EXPECT_EQ(change(8), rest);
}

TEST_P(AssetSeams, HeadFramesTurnFartherTowardsBothEnds) {
  const Region region = inSet(asset_tool::kHeadRegion, scale);
  auto turn = [&](int index) {
    return difference(embeddedPicture(Holder::Image5, index, scale), region, background,
                      inside(headMotion));
  };
  for (int index : {3, 5}) EXPECT_GT(turn(index), 2 * kNoiseLevel) << index;
  EXPECT_LT(turn(3), turn(2));
  EXPECT_LT(turn(2), turn(1));
  EXPECT_LT(turn(1), turn(0));
  EXPECT_LT(turn(5), turn(6));
  EXPECT_LT(turn(6), turn(7));
  EXPECT_LT(turn(7), turn(8));
}

// The markers' places in background pixels on a screen `heightPixels`
// high: the screen shows the background's visible height, a marker keeps
// its 32 screen pixels. Each hand is swept round in half degrees, which
// passes through every place the clock gives it.
struct MarkerPlace {
  double x, y, size;
};

std::vector<MarkerPlace> everyMarkerPlace(int heightPixels) {
  const double scale = heightPixels * 15.0 / layout::kVisibleHeight;
  const double size = asset_tool::kMarkerSize / scale;
  const double cx = asset_tool::kDialCentreX, cy = asset_tool::kDialCentreY;
  std::vector<MarkerPlace> places;
  for (const layout::HandLayout& hand : layout::kHands) {
    const double radius = asset_tool::toPixels(hand.radius);
    for (int halfDegree = 0; halfDegree < 720; ++halfDegree) {
      const double angle = halfDegree * std::numbers::pi / 360;
      const double tipX = cx + radius * std::sin(angle), tipY = cy - radius * std::cos(angle);
      for (int i = hand.firstBall; i <= hand.lastBall; ++i)
        places.push_back({cx + (tipX - cx) * i / hand.lastBall,
                          cy + (tipY - cy) * i / hand.lastBall, size});
    }
  }
  return places;
}

TEST(AssetMarkers, MarkersStayInsideTheDialPatch) {
  const Region patch = asset_tool::kDialPatchRegion;
  for (int height : {480, 768, 1080}) {
    for (const MarkerPlace& m : everyMarkerPlace(height)) {
      EXPECT_GE(m.x, patch.x) << height;
      EXPECT_GE(m.y, patch.y) << height;
      EXPECT_LE(m.x + m.size, patch.x + patch.width) << height;
      EXPECT_LE(m.y + m.size, patch.y + patch.height) << height;
    }
  }
}

TEST(AssetMarkers, MarkerBallsLieOnTheDialFace) {
  // On screens of ordinary size every ball lies on the painted dial, not
  // over the black ground around it.
  const QImage background = embeddedPicture(Holder::Imag, 0);
  ASSERT_EQ(background.size(), QSize(640, 640));
  for (int height : {768, 1080}) {
    for (const MarkerPlace& m : everyMarkerPlace(height)) {
      const double r = m.size / 2;
      for (int k = 0; k <= 8; ++k) {
        const double a = k * std::numbers::pi / 4;
        const double x = m.x + r + (k == 8 ? 0 : 0.85 * r * std::cos(a));
        const double y = m.y + r + (k == 8 ? 0 : 0.85 * r * std::sin(a));
        const QRgb p = background.pixel(int(x), int(y));
        EXPECT_GT(qGray(p), 30) << height << ": " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace velmora::asset_test
