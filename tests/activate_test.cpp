// Activate: the scene's layout for each screen, the background, the
// pointer's start position, the head at rest, the tick and the hour sound.
#include <gtest/gtest.h>

#include "scene/scene_layout.h"
#include "scene_fixture.h"

namespace velmora::testing {
namespace {

// One screen and the exact places expected on it. On 15360 x 11520 the scale is 11520 / 9570,
// dialCenterX is 15360 / 2 - 330 = 7350, and mouthLeft is (15360 - 1.20376 x 3850) / 2 = 5362.76,
// rounded to 5363.
struct Layout {
  const char* screen;
  float width, height;  // twips
  float sceneScale;
  std::int32_t backgroundLeft, dialCenterX, dialCenterY, dialPatchLeft,
      mouthLeft, mouthTop, headLeft, headTop;
};

// GoogleTest prints a parameter through this operator, so a failure names the screen instead of
// dumping bytes.
std::ostream& operator<<(std::ostream& out, const Layout& l) { return out << l.screen; }

class Geometry : public SceneTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(Geometry, EveryMemberAsRoundedOnceFromDoubles) {
  const Layout& e = GetParam();
  // The size must be set before startAt, because activation computes every place from it.
  runtime.setScreenSizeTwips(e.width, e.height);
  startAt({2026, 12, 22, 10, 35, 20});
  const SaverState& s = state();
  // Floats are compared exactly, without a tolerance: a scale off by one last bit fails here.
  EXPECT_EQ(s.sceneScale, e.sceneScale);
  EXPECT_EQ(s.backgroundLeft, e.backgroundLeft);
  EXPECT_EQ(s.dialCenterX, e.dialCenterX);
  EXPECT_EQ(s.dialCenterY, e.dialCenterY);
  EXPECT_EQ(s.dialPatchLeft, e.dialPatchLeft);
  EXPECT_EQ(s.mouthLeft, e.mouthLeft);
  EXPECT_EQ(s.mouthTop, e.mouthTop);
  EXPECT_EQ(s.headLeft, e.headLeft);
  EXPECT_EQ(s.headTop, e.headTop);
}

// The 1024 x 768 and 1920 x 1080 screens, the ties, a value that only double precision
// rounds right, and screens narrower than the square.
INSTANTIATE_TEST_SUITE_P(
    Screens, Geometry,
    ::testing::Values(
        Layout{"1024x768", 15360, 11520, 1.2037616968154907f,
               1902, 7350, 8270, 4051, 5363, 590, 5904, 650},
        Layout{"1920x1080", 28800, 16200, 1.6927899122238159f,
               6275, 14070, 11629, 9296, 11141, 829, 11903, 914},
        // W / 2 - 330 = 7342.5 and 7357.5: halves go to the even neighbour.
        Layout{"1023x768 tie down", 15345, 11520, 1.2037616968154907f,
               1894, 7342, 8270, 4043, 5355, 590, 5897, 650},
        Layout{"1025x768 tie up", 15375, 11520, 1.2037616968154907f,
               1909, 7358, 8270, 4058, 5370, 590, 5912, 650},
        // (W - sceneScale x 3850) / 2 = 7992.50008... only in double.
        Layout{"1334x667", 20010, 10005, 1.0454545021057129f,
               4987, 9675, 7182, 6853, 7993, 512, 8463, 565},
        Layout{"768x1024 portrait", 11520, 15360, 1.6050156354904175f,
               -1944, 5430, 11026, 921, 2670, 786, 3393, 867},
        Layout{"1024x1024 square", 15360, 15360, 1.6050156354904175f,
               -24, 7350, 11026, 2841, 4590, 786, 5313, 867}));

// Around the widths and heights where 16-bit members would overflow: the
// 32-bit members hold the next value without an error.
struct Edge {
  float width, height;
  std::int32_t dialCenterX, dialCenterY;
};

std::ostream& operator<<(std::ostream& out, const Edge& e) {
  return out << e.width << " x " << e.height << " twips";
}

class WideScreens : public SceneTest, public ::testing::WithParamInterface<Edge> {};

// Each pair of edges straddles 32767. Across, 66194 / 2 - 330 is 32767, while 66195 gives 32767.5,
// which goes to the even 32768. Down, a height of 45645 gives 32767 and 45646 gives 32768.
TEST_P(WideScreens, PlacesPast16BitsAreKept) {
  const Edge& e = GetParam();
  runtime.setScreenSizeTwips(e.width, e.height);
  startAt({2026, 12, 22, 10, 35, 20});
  EXPECT_EQ(state().dialCenterX, e.dialCenterX);
  EXPECT_EQ(state().dialCenterY, e.dialCenterY);
  // A minute of ticks uses the stored places in drawing too, so an overflow after activation would
  // also show up as an ended program.
  runtime.advance(60'000);
  EXPECT_EQ(runtime.outcome(), "running") << runtime.error();
}

INSTANTIATE_TEST_SUITE_P(Edges, WideScreens,
                         ::testing::Values(Edge{66194, 11520, 32767, 8270},
                                           Edge{66195, 11520, 32768, 8270},
                                           Edge{15360, 45645, 7350, 32767},
                                           Edge{15360, 45646, 7350, 32768},
                                           Edge{115200, 64800, 57270, 46518}));

// At 15 twips to a pixel this screen is 115200 x 64800 twips, the last of the edges above.
TEST_F(SceneTest, A7680x4320ScreenRunsForAnHourOfChimes) {
  runtime.setScreenSizePixels(7680, 4320);
  startAt({2026, 12, 22, 14, 59, 50});
  runtime.advanceTo({2026, 12, 22, 15, 45, 1});
  EXPECT_EQ(runtime.outcome(), "running") << runtime.error();
  // Three strokes for 15:00, then the quarter at 15:15, the half hour at 15:30 and the quarter at
  // 15:45. The run stops one second after the last one is due.
  EXPECT_EQ(soundsPlayed(), (std::vector<int>{101, 101, 101, 103, 102, 103}));
  const float scale = state().sceneScale;
  EXPECT_EQ(scale, 64800.0f / 9570.0f);
  for (const auto& d : drawsOf(Holder::Image4)) {
    EXPECT_EQ(d.x, float(state().mouthLeft));
    // The width stays an unrounded float product, while the left edge is the rounded member.
    EXPECT_EQ(d.width, scale * 3315.0f);
  }
}

// Half of 5e9 is 2.5e9, beyond the largest 32-bit value of 2147483647, so the run must end with an
// error rather than wrap round.
TEST_F(SceneTest, AScreenBeyond32BitsIsAnOverflow) {
  runtime.setScreenSizeTwips(5e9f, 11520);
  runtime.run(ProgramDescription{&window, nullptr, Form1::timers()});
  EXPECT_EQ(runtime.outcome(), "ended with status 1");
  EXPECT_NE(runtime.error().find("overflow"), std::string::npos) << runtime.error();
}

// The side is 9600 times the scale and is not rounded; the left edge is. For the first case (15360
// - 11556.11) / 2 = 1901.94 becomes 1902. On the portrait screen the square is wider than the
// screen, so its left edge is negative.
TEST_F(SceneTest, TheBackgroundIsASquareCentredOnTheTopEdge) {
  struct Case { float width, height, left, side; };
  for (const Case& c : {Case{15360, 11520, 1902, 11556.1123046875f},
                        Case{11520, 15360, -1944, 15408.150390625f}}) {
    // A fresh scene for each case, so that the first recorded draw is that case's background.
    Scene s;
    s.runtime.setScreenSizeTwips(c.width, c.height);
    s.run();
    ASSERT_FALSE(s.runtime.draws().empty());
    const DrawRecord& background = s.runtime.draws().front();
    EXPECT_EQ(background.picture, (Picture{Holder::Imag, 0}));
    EXPECT_EQ(background.x, c.left);
    EXPECT_EQ(background.y, 0.0f);
    EXPECT_EQ(background.width, c.side);
    EXPECT_EQ(background.height, c.side);
  }
}

TEST_F(SceneTest, ActivateRunsItsStepsInOrder) {
  runtime.setCursorPosition({311, 207});
  startAt({2026, 12, 22, 10, 30, 0}, 500);
  // Background, then the tick's patch and the hands' balls.
  ASSERT_EQ(runtime.draws().size(), 2u + layout::ballsPerTick());
  EXPECT_EQ(runtime.draws()[0].picture.holder, Holder::Imag);
  EXPECT_EQ(runtime.draws()[1].picture.holder, Holder::Image7);
  EXPECT_EQ(state().startCursor, (CursorPoint{311, 207}));
  EXPECT_EQ(state().headIdle, kTrue);
  // Frame 4 is the rest position and has no picture of its own, which is why the draw count above
  // has no head in it.
  EXPECT_EQ(state().headFrame, 4);
  // The tick's half-hour chime loads its sound before the hour sound is
  // loaded, the last step.
  ASSERT_EQ(runtime.resourceLoads().size(), 2u);
  // 102 is the half-hour chime, due because the clock starts at exactly 10:30:00.
  EXPECT_EQ(runtime.resourceLoads()[0].number, 102);
  EXPECT_EQ(runtime.resourceLoads()[1].number, 101);
  EXPECT_EQ(runtime.resourceLoads()[1].typeName, "CUSTOM");
  EXPECT_EQ(VirtualRuntime::fakeSoundNumber(state().hourSound), 101);
}

TEST_F(SceneTest, EveryActivationRepeatsEveryStep) {
  setSwitch(Switch::mouthAnimation, "1");
  runtime.queueRandom({0.9f, 0.0f, 0.75f});  // the head starts at the 1st tick
  runtime.setCursorPosition({10, 20});
  startAt({2026, 12, 22, 10, 35, 20}, 500);
  // Holding on to the first sound keeps its memory in use, so the later comparison of addresses
  // can't be fooled by a reused one.
  const SharedBytes firstHourSound = state().hourSound;
  // The start is 500 ms into second :20, so 501 ms pass the tick at :21. Three head steps of 100
  // ms then take the frame from 4 to 7.
  runtime.advance(501 + 300);  // the tick at :21, then three head steps
  ASSERT_TRUE(timerOn(TimerId::Timer3));
  ASSERT_EQ(state().headFrame, 7);

  runtime.setCursorPosition({11, 20});
  runtime.setScreenSizePixels(1920, 1080);
  // Drops what the first activation and the ticks recorded; the counts below belong to the second
  // activation alone.
  runtime.clearRecords();
  ASSERT_TRUE(runtime.activate());
  EXPECT_EQ(state().startCursor, (CursorPoint{11, 20}));
  // 28800 / 2 - 330 for the new width of 1920 pixels.
  EXPECT_EQ(state().dialCenterX, 14070);
  EXPECT_EQ(state().headLeft, 11903);
  EXPECT_EQ(state().headFrame, 4);
  EXPECT_EQ(state().headIdle, kTrue);
  EXPECT_TRUE(timerOn(TimerId::Timer3)) << "Activate leaves Timer3 alone";
  ASSERT_EQ(runtime.draws().size(), 2u + layout::ballsPerTick());
  EXPECT_EQ(runtime.draws()[0].picture.holder, Holder::Imag);
  // One load, not two: no chime is due at this time, so only the hour sound is loaded.
  ASSERT_EQ(runtime.resourceLoads().size(), 1u);
  EXPECT_EQ(runtime.resourceLoads()[0].number, 101);
  EXPECT_NE(state().hourSound.get(), firstHourSound.get());

  // The head chooses anew and moves out from the rest position.
  runtime.queueRandom(0.1f);
  runtime.clearRecords();
  runtime.advance(100);
  // Timer3 still runs and fires within these 100 ms. With 0.1 drawn the head goes from 4 down to
  // 3, the other way from the first run.
  EXPECT_EQ(indicesDrawn(Holder::Image5), (std::vector<int>{3}));
}

TEST_F(SceneTest, AFailedPointerReadKeepsThePreviousStartPosition) {
  runtime.setCursorPosition({5, 6});
  startAt({2026, 12, 22, 10, 35, 20});
  runtime.setCursorPosFails(true);
  // The new position has to differ from the old one, or a kept value could not be told from one
  // read again.
  runtime.setCursorPosition({50, 60});
  runtime.activate();
  EXPECT_EQ(state().startCursor, (CursorPoint{5, 6}));
}

}  // namespace
}  // namespace velmora::testing
