// The clock tick's first half: the time sample, the dial patch and the
// three hands laid as rows of markers.
#include <gtest/gtest.h>

#include "scene/scene_layout.h"
#include "scene_fixture.h"

namespace velmora::testing {
namespace {

struct Corner {
  Holder marker;
  float x, y;
};

constexpr std::size_t kBallsPerTick = layout::ballsPerTick();

// The balls of one hand among the draws of a tick.
std::vector<DrawRecord> ballsOf(const std::vector<DrawRecord>& draws, layout::ClockHand hand) {
  std::vector<DrawRecord> balls;
  for (const auto& d : draws)
    if (d.picture.holder == layout::handLayout(hand).marker) balls.push_back(d);
  return balls;
}

using layout::ClockHand;

// The pictures of one tick: the dial patch, then the balls of the hour,
// minute and second hands.
class ClockHands : public SceneTest {
 protected:
  std::vector<DrawRecord> tickDraws() const {
    const auto& all = runtime.draws();
    EXPECT_GE(all.size(), kBallsPerTick + 1);
    return std::vector<DrawRecord>(all.end() - (kBallsPerTick + 1), all.end());
  }
  std::vector<DrawRecord> tickAt(const DateTime& time) {
    runtime.setLocalTime(time);
    form.Timer1Timer();
    return tickDraws();
  }
  void expectMarkers(const std::vector<DrawRecord>& draws,
                     const std::vector<Corner>& corners) {
    ASSERT_EQ(draws.size(), corners.size() + 1);
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const DrawRecord& d = draws[i + 1];
      SCOPED_TRACE("marker draw " + std::to_string(i));
      EXPECT_EQ(d.picture, (Picture{corners[i].marker, 0}));
      EXPECT_EQ(d.x, corners[i].x);
      EXPECT_EQ(d.y, corners[i].y);
      EXPECT_FALSE(d.width.has_value()) << "markers keep their natural size";
    }
  }
};

TEST_F(ClockHands, EveryBallAt103520) {
  startAt({2026, 12, 22, 10, 35, 20});
  const auto draws = tickDraws();
  expectMarkers(draws, {{Holder::Image1, 6924.3335f, 7844.2285f},
                        {Holder::Image1, 6498.6665f, 7418.6143f},
                        {Holder::Image1, 6073, 6993},
                        {Holder::Image2, 6989, 8895.2285f},
                        {Holder::Image2, 6628, 9520.6143f},
                        {Holder::Image2, 6267, 10146},
                        {Holder::Image3, 7350, 8269.8428f},
                        {Holder::Image3, 8045, 8671.2285f},
                        {Holder::Image3, 8740, 9072.6143f},
                        {Holder::Image3, 9435, 9474}});
  EXPECT_EQ(state().hourAngleValue, 10.5f);
  EXPECT_EQ(state().handTipX, 9435) << "the second hand is laid last";
  EXPECT_EQ(state().handTipY, 9474);
  EXPECT_EQ(state().tickSecond, 20);
  EXPECT_EQ(state().tickMinute, 35);
}

TEST_F(ClockHands, TheDialPatchCoversTheHandsFirst) {
  startAt({2026, 12, 22, 10, 35, 20});
  const DrawRecord patch = tickDraws().front();
  EXPECT_EQ(patch.picture, (Picture{Holder::Image7, 0}));
  EXPECT_EQ(patch.x, 4051.0f);
  EXPECT_EQ(patch.y, 5741.9434f);
  EXPECT_EQ(patch.width, 6680.8774f);
  EXPECT_EQ(patch.height, 5723.8867f);
}

TEST_F(ClockHands, AtMidnightEveryHandPointsUp) {
  startAt({2026, 12, 22, 0, 0, 0});
  expectMarkers(tickDraws(), {{Holder::Image1, 7350, 7667.8950f},
                              {Holder::Image1, 7350, 7065.9478f},
                              {Holder::Image1, 7350, 6464},
                              {Holder::Image2, 7350, 7547.5620f},
                              {Holder::Image2, 7350, 6825.2808f},
                              {Holder::Image2, 7350, 6103},
                              {Holder::Image3, 7350, 8269.8428f},
                              {Holder::Image3, 7350, 7467.2285f},
                              {Holder::Image3, 7350, 6664.6143f},
                              {Holder::Image3, 7350, 5862}});
}

// The hour hand stands still from hh:00 to hh:09 and from hh:10 to hh:19.
TEST_F(ClockHands, TheHourHandMovesEveryTenMinutes) {
  struct Case { int minute; float hourAngleValue; };
  startAt({2026, 12, 22, 10, 0, 0});
  std::vector<std::vector<DrawRecord>> hourRows;
  for (const Case& c : {Case{0, 10.0f}, Case{9, 10.0f}, Case{10, 10.166667f},
                        Case{19, 10.166667f}, Case{20, 10.333333f},
                        Case{50, 10.833333f}, Case{59, 10.833333f}}) {
    const auto draws = tickAt({2026, 12, 22, 10, c.minute, 30});
    EXPECT_EQ(state().hourAngleValue, c.hourAngleValue) << "minute " << c.minute;
    hourRows.push_back(ballsOf(draws, ClockHand::hour));
  }
  auto sameRow = [](const std::vector<DrawRecord>& a, const std::vector<DrawRecord>& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
  };
  EXPECT_TRUE(sameRow(hourRows[0], hourRows[1]));   // 10:00 and 10:09
  EXPECT_FALSE(sameRow(hourRows[1], hourRows[2]));  // 10:09 and 10:10
  EXPECT_TRUE(sameRow(hourRows[2], hourRows[3]));   // 10:10 and 10:19
  EXPECT_FALSE(sameRow(hourRows[3], hourRows[4]));  // 10:19 and 10:20
  EXPECT_TRUE(sameRow(hourRows[5], hourRows[6]));   // 10:50 and 10:59
}

TEST_F(ClockHands, AfternoonHoursPointWhereMorningHoursDo) {
  startAt({2026, 12, 22, 15, 40, 15});
  const auto afternoon = tickDraws();
  EXPECT_EQ(state().hourAngleValue, 15.666667f);
  const auto morning = tickAt({2026, 12, 22, 3, 40, 15});
  EXPECT_EQ(state().hourAngleValue, 3.6666667f);
  EXPECT_EQ(ballsOf(afternoon, ClockHand::hour).back().x, 9047.0f);  // the hour tip
  EXPECT_EQ(ballsOf(afternoon, ClockHand::hour).back().y, 8888.0f);
  for (std::size_t i = 0; i < afternoon.size(); ++i) {
    EXPECT_EQ(afternoon[i].x, morning[i].x) << "draw " << i;
    EXPECT_EQ(afternoon[i].y, morning[i].y) << "draw " << i;
  }
}

TEST_F(ClockHands, TheSecondHandStartsOnTheUnroundedCentreEverySecond) {
  startAt({2026, 12, 22, 10, 35, 0});
  for (int second = 0; second < 60; ++second) {
    const DrawRecord centre = ballsOf(tickAt({2026, 12, 22, 10, 35, second}), ClockHand::second).front();
    EXPECT_EQ(centre.x, 7350.0f) << "second " << second;
    EXPECT_EQ(centre.y, 8269.8428f) << "second " << second;
    EXPECT_EQ(state().tickSecond, second);
  }
}

TEST_F(ClockHands, AnOddWidthPutsTheCentreTermOnAHalf) {
  runtime.setScreenSizeTwips(20475, 11520);
  startAt({2026, 12, 22, 10, 35, 20});
  EXPECT_EQ(state().dialCenterX, 9908) << "9907.5 rounds to even";
  const auto draws = tickDraws();
  EXPECT_EQ(ballsOf(draws, ClockHand::hour).front().x, 9482.0f) << "the first hour marker";
  EXPECT_EQ(ballsOf(draws, ClockHand::second).front().x, 9907.5f)
      << "the second hand's centre marker";
}

// The angles use pi to nine decimals. On a 3824 x 2868 screen the hour
// tip at 16:10 and at 19:10 lies so near a half that the full value of pi
// would round it to the other side.
TEST_F(ClockHands, AnglesUsePiToNineDecimals) {
  runtime.setScreenSizePixels(3824, 2868);
  startAt({2026, 12, 22, 16, 10, 0});
  const DrawRecord at1610 = ballsOf(tickDraws(), ClockHand::hour).back();
  EXPECT_EQ(at1610.x, 33874.0f);
  EXPECT_EQ(at1610.y, 34751.0f);
  const DrawRecord at1910 = ballsOf(tickAt({2026, 12, 22, 19, 10, 0}), ClockHand::hour).back();
  EXPECT_EQ(at1910.x, 24482.0f);
  EXPECT_EQ(at1910.y, 36407.0f);
}

// The centre term follows a screen that changes size after Activate; the
// tips stay measured from the centre Activate computed.
TEST_F(ClockHands, MarkersFollowTheScreenWidthTipsStay) {
  startAt({2026, 12, 22, 0, 0, 0});
  runtime.setScreenSizeTwips(15360 + 600, 11520);
  const auto second = ballsOf(tickAt({2026, 12, 22, 0, 0, 0}), ClockHand::second);
  EXPECT_EQ(second.front().x, 7650.0f);  // ball 0 at the new x0
  EXPECT_EQ(second[1].x, 7550.0f);       // a third of the way to the old tip
  EXPECT_EQ(second.back().x, 7350.0f);   // on the old tip
  EXPECT_EQ(state().dialCenterX, 7350);
}

// With the art as it is, the dial patch erases every marker of the tick
// before: each 32 x 32 pixel marker lies inside the patch, for every hand
// position of the day.
class MarkersInsideThePatch
    : public SceneTest,
      public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MarkersInsideThePatch, AllDayLong) {
  const auto [widthPx, heightPx] = GetParam();
  runtime.setScreenSizePixels(widthPx, heightPx);
  setSwitch(Switch::headAnimation, "0");
  startAt({2026, 12, 22, 0, 0, 0}, 500);
  constexpr float kMarkerTwips = 32 * 15;
  int markersChecked = 0;
  for (int tick = 0; tick < 86'400; ++tick) {
    runtime.clearRecords();
    runtime.advance(1000);
    const auto& draws = runtime.draws();
    const DrawRecord* patch = nullptr;
    for (const auto& d : draws) {
      if (d.picture.holder == Holder::Image7) {
        patch = &d;
        continue;
      }
      if (d.picture.holder != Holder::Image1 && d.picture.holder != Holder::Image2 &&
          d.picture.holder != Holder::Image3)
        continue;
      ASSERT_NE(patch, nullptr);
      ++markersChecked;
      const bool inside = d.x >= patch->x && d.y >= patch->y &&
                          d.x + kMarkerTwips <= patch->x + *patch->width &&
                          d.y + kMarkerTwips <= patch->y + *patch->height;
      ASSERT_TRUE(inside) << clockText(d.at) << " marker at " << d.x << ", " << d.y;
    }
  }
  EXPECT_EQ(markersChecked, 86'400 * kBallsPerTick);
}

INSTANTIATE_TEST_SUITE_P(Screens, MarkersInsideThePatch,
                         ::testing::Values(std::pair{640, 480}, std::pair{1920, 1080}));

}  // namespace
}  // namespace velmora::testing
