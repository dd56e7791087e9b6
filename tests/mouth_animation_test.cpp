// The mouth step of Timer2, started by the chimes.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace velmora::testing {
namespace {

class MouthAnimation : public SceneTest {
 protected:
  void SetUp() override { setSwitch(Switch::headAnimation, "0"); }  // keep the head still

  // Starts the saver just before half past ten: the half-hour chime at
  // 10:30:00.001 enables Timer2, whose ticks then come at .101, .201, ...
  void startBeforeTheHalfHour() {
    startAt({2026, 12, 22, 10, 29, 59}, 500);
    runtime.advance(501);
    ASSERT_TRUE(timerOn(TimerId::Timer2));
    ASSERT_EQ(state().mouthFrame, 0);
  }
  std::vector<std::string> mouthDrawTimes() const {
    std::vector<std::string> times;
    for (const auto& d : drawsOf(Holder::Image4)) times.push_back(clockText(d.at));
    return times;
  }
};

TEST_F(MouthAnimation, EightFramesThenTheTimerStops) {
  startBeforeTheHalfHour();
  runtime.advance(800);
  EXPECT_EQ(indicesDrawn(Holder::Image4), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(mouthDrawTimes(),
            (std::vector<std::string>{"10:30:00.101", "10:30:00.201", "10:30:00.301",
                                      "10:30:00.401", "10:30:00.501", "10:30:00.601",
                                      "10:30:00.701", "10:30:00.801"}));
  EXPECT_EQ(state().mouthFrame, 8);
  EXPECT_TRUE(timerOn(TimerId::Timer2));
  runtime.advance(100);  // the ninth tick
  EXPECT_FALSE(timerOn(TimerId::Timer2));
  EXPECT_EQ(state().mouthFrame, 0);
  EXPECT_EQ(drawsOf(Holder::Image4).size(), 8u);
  EXPECT_EQ(runtime.draws().back().picture, (Picture{Holder::Image4, 8}))
      << "the closed mouth is left on the canvas";
}

TEST_F(MouthAnimation, FramesFillTheMouthBox) {
  struct Case { int widthPx, heightPx; FrameBox box; };
  for (const Case& c : {Case{1024, 768, {5363, 590, 3990.4700f, 2690.4075f}},
                        Case{1920, 1080, {11141, 829, 5611.5986f, 3783.3855f}}}) {
    Scene s;
    s.runtime.setScreenSizePixels(c.widthPx, c.heightPx);
    s.at({2026, 12, 22, 10, 30, 0}, 0);
    s.run();
    s.runtime.advance(1000);
    EXPECT_EQ(framesDrawnInto(s.runtime, Holder::Image4, c.box), 8) << c.widthPx;
  }
}

// Key "5" is off only for exactly "0".
class MouthSwitch : public MouthAnimation,
                    public ::testing::WithParamInterface<std::optional<std::string>> {};

TEST_P(MouthSwitch, AnythingButZeroRunsIt) {
  if (GetParam()) setSwitch(Switch::mouthAnimation, *GetParam());
  startBeforeTheHalfHour();
  runtime.advance(900);
  EXPECT_EQ(indicesDrawn(Holder::Image4), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_FALSE(timerOn(TimerId::Timer2));
}

INSTANTIATE_TEST_SUITE_P(Texts, MouthSwitch,
                         ::testing::Values(std::nullopt, "1", "2", "", " 0", "00",
                                           "0 ", "no"));

// With the mouth switched off a step ends the sequence at once, as the
// ninth step does, so the timer does not run on for nothing.
TEST_F(MouthAnimation, SwitchedOffFromTheStartNothingIsPaintedAndTheTimerStops) {
  setSwitch(Switch::mouthAnimation, "0");
  startBeforeTheHalfHour();
  runtime.advance(100);
  EXPECT_TRUE(drawsOf(Holder::Image4).empty());
  EXPECT_FALSE(timerOn(TimerId::Timer2));
  EXPECT_EQ(state().mouthFrame, 0);
}

TEST_F(MouthAnimation, SwitchedOffMidSequenceItEndsThere) {
  startBeforeTheHalfHour();
  runtime.advance(300);
  setSwitch(Switch::mouthAnimation, "0");
  runtime.advance(100);
  EXPECT_EQ(indicesDrawn(Holder::Image4), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(timerOn(TimerId::Timer2));
  EXPECT_EQ(state().mouthFrame, 0);
  setSwitch(Switch::mouthAnimation, "1");
  runtime.advance(500);
  EXPECT_EQ(indicesDrawn(Holder::Image4), (std::vector<int>{1, 2, 3}))
      << "switching back on does not resume an ended sequence";
}

// Every stroke of the hour count starts the mouth, even with every switch
// off but the mouth's; with the mouth off as well the head still moves
// afterwards.
TEST_F(MouthAnimation, WithEverySwitchOffTheHeadStillMovesAfterTheCount) {
  for (Switch which : {Switch::hourChime, Switch::halfHourChime, Switch::quarterChime,
                       Switch::mouthAnimation})
    setSwitch(which, "0");
  setSwitch(Switch::headAnimation, "1");
  runtime.queueRandom(0.9f);  // Activate's tick: no start
  startAt({2026, 12, 22, 0, 59, 59}, 500);
  runtime.queueRandom(0.0f);  // drawn at the stroke of 01:00:00: no start
  runtime.advance(501 + 200);
  EXPECT_EQ(state().chimeCount, 1);
  EXPECT_TRUE(runtime.plays().empty());
  EXPECT_FALSE(timerOn(TimerId::Timer3));
  EXPECT_FALSE(timerOn(TimerId::Timer2)) << "ended by its first step";
  runtime.queueRandom(0.0f);  // the tick at 01:00:01 starts the head
  runtime.advance(1000);
  EXPECT_TRUE(timerOn(TimerId::Timer3));
}

// A stroke that comes while a sequence runs sets mouthFrame back to 0: the
// next step paints Image4(1) again.
TEST_F(MouthAnimation, AStrokeMidSequenceRestartsAtTheFirstFrame) {
  startAt({2026, 12, 22, 7, 59, 59}, 500);
  runtime.advance(501 + 400);  // the first stroke, then frames 1 to 4
  ASSERT_EQ(state().mouthFrame, 4);
  ASSERT_TRUE(runtime.activate());  // its tick strikes the second stroke
  EXPECT_EQ(state().chimeCount, 2);
  EXPECT_EQ(state().mouthFrame, 0);
  runtime.advance(100);
  EXPECT_EQ(indicesDrawn(Holder::Image4), (std::vector<int>{1, 2, 3, 4, 1}));
}

// A half-hour chime that comes while a sequence runs leaves it where it is.
TEST_F(MouthAnimation, AHalfHourChimeMidSequenceGoesOn) {
  startAt({2026, 12, 22, 10, 29, 59}, 999);
  runtime.advance(2 + 300);  // the chime at 10:30:00.001, frames 1 to 3
  runtime.setLocalTime({2026, 12, 22, 10, 30, 0}, 0);
  runtime.advance(1);  // a second tick samples 10:30:00 and chimes again
  ASSERT_EQ(playsOf(102), 2);
  runtime.advance(1000);
  EXPECT_EQ(indicesDrawn(Holder::Image4), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace velmora::testing
