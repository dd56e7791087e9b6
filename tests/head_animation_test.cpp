// The head animation: the start check of every clock tick and the step of
// Timer3.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace velmora::testing {
namespace {

constexpr float kNoStart = 0.9f;

class HeadAnimation : public SceneTest {
 protected:
  // Starts the saver at 10:35:20.500 with Activate's tick drawing no start;
  // the next tick is at 10:35:21.001.
  void startQuietly() {
    runtime.queueRandom(kNoStart);
    startAt({2026, 12, 22, 10, 35, 20}, 500);
  }
  // The next clock tick draws r; the head's steps then come 100 ms apart.
  void tickDrawing(float r) {
    runtime.queueRandom(r);
    runtime.advance(1000);
  }
};

struct Direction {
  float r;
  std::vector<int> frames;
  std::int16_t finalStep;
};

std::ostream& operator<<(std::ostream& out, const Direction& d) { return out << "r = " << d.r; }

class HeadSequences : public HeadAnimation,
                      public ::testing::WithParamInterface<Direction> {};

TEST_P(HeadSequences, OutAndBackThenRest) {
  const Direction& d = GetParam();
  startQuietly();
  runtime.queueRandom({0.0f, d.r});  // start at 10:35:21, then the side
  runtime.advance(501);
  ASSERT_TRUE(timerOn(TimerId::Timer3));
  for (int i = 0; i < 9; ++i) runtime.queueRandom(kNoStart);
  runtime.advance(900);  // nine steps
  EXPECT_EQ(indicesDrawn(Holder::Image5), d.frames);
  EXPECT_TRUE(timerOn(TimerId::Timer3));
  runtime.advance(100);  // the tenth step stops at the rest position
  EXPECT_FALSE(timerOn(TimerId::Timer3));
  EXPECT_EQ(state().headFrame, 4);
  EXPECT_EQ(state().headIdle, kTrue);
  EXPECT_EQ(state().headStep, d.finalStep);
  EXPECT_EQ(indicesDrawn(Holder::Image5), d.frames);
  std::vector<std::string> times;
  for (const auto& draw : drawsOf(Holder::Image5)) times.push_back(clockText(draw.at));
  EXPECT_EQ(times, (std::vector<std::string>{"10:35:21.101", "10:35:21.201",
                                             "10:35:21.301", "10:35:21.401",
                                             "10:35:21.601", "10:35:21.701",
                                             "10:35:21.801", "10:35:21.901"}))
      << "the fifth step turns and paints nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Sides, HeadSequences,
    ::testing::Values(Direction{0.75f, {5, 6, 7, 8, 8, 7, 6, 5}, -1},
                      Direction{0.5f, {5, 6, 7, 8, 8, 7, 6, 5}, -1},
                      Direction{0.99999994f, {5, 6, 7, 8, 8, 7, 6, 5}, -1},
                      Direction{0.49999997f, {3, 2, 1, 0, 0, 1, 2, 3}, 1},
                      Direction{0.25f, {3, 2, 1, 0, 0, 1, 2, 3}, 1},
                      Direction{0.0f, {3, 2, 1, 0, 0, 1, 2, 3}, 1}));

TEST_F(HeadAnimation, FramesFillTheHeadBox) {
  struct Case { int widthPx, heightPx; FrameBox box; };
  for (const Case& c : {Case{1024, 768, {5904, 650, 3286.2695f, 2762.6331f}},
                        Case{1920, 1080, {11903, 914, 4621.3164f, 3884.9529f}}}) {
    Scene s;
    s.runtime.setScreenSizePixels(c.widthPx, c.heightPx);
    s.runtime.queueRandom({0.0f, 0.75f});
    s.at({2026, 12, 22, 10, 35, 20}, 500);
    s.run();
    s.runtime.queueRandom(kNoStart);
    s.runtime.advance(1000);
    EXPECT_EQ(framesDrawnInto(s.runtime, Holder::Image5, c.box), 8) << c.widthPx;
  }
}

// The start is drawn when the whole part of r x 30 is 0.
TEST_F(HeadAnimation, OneChanceInThirty) {
  struct Case { float r; bool starts; };
  for (const Case& c : {Case{0.0f, true}, Case{0.01f, true},
                        Case{0.033333331f, true},   // just below 1/30
                        Case{0.033333335f, false},  // 1/30 rounded up
                        Case{0.5f, false}, Case{0.99999994f, false}}) {
    Scene s;
    s.runtime.queueRandom(c.r);
    s.run();
    EXPECT_EQ(s.runtime.timerEnabled(TimerId::Timer3), c.starts ? kTrue : kFalse) << c.r;
  }
}

// Key "4" allows a start only for exactly "1".
TEST_F(HeadAnimation, TheSwitchAllowsOnlyExactlyOne) {
  struct Case { std::optional<std::string> text; bool allowed; };
  for (const Case& c : {Case{std::nullopt, true}, Case{"1", true}, Case{"0", false},
                        Case{"2", false}, Case{"", false}, Case{" 1", false},
                        Case{"01", false}, Case{"true", false}}) {
    Scene s;
    if (c.text) s.setSwitch(Switch::headAnimation, *c.text);
    s.runtime.seedRandom(1);
    for (int i = 0; i < 10; ++i) s.runtime.queueRandom(0.0f);
    s.run();
    s.runtime.advance(10'000);
    int headDraws = 0;
    for (const auto& d : s.runtime.draws()) headDraws += d.picture.holder == Holder::Image5;
    EXPECT_EQ(headDraws > 0, c.allowed) << (c.text ? *c.text : "absent");
  }
}

// A tick whose chime enables Timer2 cannot start the head; nor can any
// tick of the hour count, since each stroke enables Timer2 again.
TEST_F(HeadAnimation, NoStartWhileTheMouthTimerRuns) {
  runtime.queueRandom(kNoStart);
  startAt({2026, 12, 22, 11, 59, 59}, 500);
  for (int i = 0; i < 12; ++i) {
    runtime.queueRandom(0.0f);
    runtime.advance(1000);  // strokes at 12:00:00 to 12:00:11
    EXPECT_FALSE(timerOn(TimerId::Timer3)) << "stroke " << i + 1;
  }
  ASSERT_EQ(playsOf(101), 12);
  runtime.queueRandom(0.0f);
  runtime.advance(1000);  // 12:00:12: the count is over, Timer2 stopped
  EXPECT_TRUE(timerOn(TimerId::Timer3));
}

TEST_F(HeadAnimation, NoStartAtTheHalfHourChime) {
  runtime.queueRandom(kNoStart);
  startAt({2026, 12, 22, 10, 29, 59}, 500);
  runtime.queueRandom(0.0f);
  runtime.advance(1000);
  EXPECT_EQ(playsOf(102), 1);
  EXPECT_FALSE(timerOn(TimerId::Timer3));
}

// A start drawn while the head moves changes nothing: the movement goes on
// and the next one needs a fresh start.
TEST_F(HeadAnimation, NoSecondStartWhileTheHeadMoves) {
  startQuietly();
  runtime.queueRandom({0.0f, 0.75f});
  runtime.advance(501 + 950);  // moving; the tick at 10:35:22.001 is next
  runtime.queueRandom({0.0f, 0.75f});
  runtime.advance(100);  // that tick draws 0.0 while Timer3 runs
  std::vector<std::int16_t> timer3Requests;
  for (const auto& r : runtime.timerRequests())
    if (r.timer == TimerId::Timer3 && clockText(r.at) == "10:35:22.001")
      timer3Requests.push_back(r.enabled);
  EXPECT_EQ(timer3Requests, (std::vector<std::int16_t>{kFalse}))
      << "no request but the stop at rest";
  runtime.queueRandom(kNoStart);
  runtime.advance(2000);
  EXPECT_EQ(indicesDrawn(Holder::Image5), (std::vector<int>{5, 6, 7, 8, 8, 7, 6, 5}));
  EXPECT_FALSE(timerOn(TimerId::Timer3));
}

// One reseed and one draw at every tick, whatever rules the start out, and
// one more of each at every choice of direction.
TEST_F(HeadAnimation, ARandomNumberIsDrawnEveryTick) {
  struct Case { const char* headSwitch; int ticks; int directionChoices; };
  for (const Case& c : {Case{"0", 61, 0}, Case{"1", 61, 1}}) {
    Scene s;
    s.setSwitch(Switch::headAnimation, c.headSwitch);
    s.runtime.queueRandom({0.9f, 0.0f, 0.75f});
    for (int i = 0; i < 100; ++i) s.runtime.queueRandom(kNoStart);
    s.at({2026, 12, 22, 10, 29, 0}, 500);
    s.run();
    s.runtime.advance(60'000);  // through the half-hour chime at 10:30:00
    EXPECT_EQ(s.runtime.randomDrawCount(), c.ticks + c.directionChoices) << c.headSwitch;
    EXPECT_EQ(s.runtime.reseedCount(), c.ticks + c.directionChoices) << c.headSwitch;
  }
}

// Activate puts the head back at rest without stopping Timer3: the next
// step chooses a side again and moves out from 4.
TEST_F(HeadAnimation, AnActivationMidMovementStartsItAfresh) {
  startQuietly();
  runtime.queueRandom({0.0f, 0.75f});
  runtime.advance(501 + 600);  // frames 5, 6, 7, 8, (9), 8
  ASSERT_EQ(state().headFrame, 8);
  runtime.queueRandom(kNoStart);
  ASSERT_TRUE(runtime.activate());
  EXPECT_EQ(state().headFrame, 4);
  EXPECT_EQ(state().headIdle, kTrue);
  EXPECT_TRUE(timerOn(TimerId::Timer3));
  runtime.queueRandom(0.2f);
  for (int i = 0; i < 5; ++i) runtime.queueRandom(kNoStart);
  runtime.advance(1000);
  EXPECT_EQ(indicesDrawn(Holder::Image5),
            (std::vector<int>{5, 6, 7, 8, 8, 3, 2, 1, 0, 0, 1, 2, 3}));
  EXPECT_FALSE(timerOn(TimerId::Timer3));
}

}  // namespace
}  // namespace velmora::testing
