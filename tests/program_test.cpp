// The program exactly as the process entry wires it, on the virtual
// runtime: Program's own event routing and the saver window's own timer
// table, over an hour and a few seconds from 14:59:50.5. Every second lays
// the hands once, the strokes of three and four and the three quarter
// chimes sound on their seconds, each starts the mouth's eight frames, and
// the head turns now and then, never starting while the mouth moves.
#include "app/program.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/virtual/virtual_runtime.h"

namespace velmora {
namespace {

// "hh:mm:ss" of a recorded moment: the second it happened in.
std::string secondOf(LocalMs at) {
  const DateTime t = toDateTime(at);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return text;
}

class ProgramHour : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.setLocalTime({2026, 12, 22, 14, 59, 50}, 500);
    runtime.run(program.description());
    ASSERT_EQ(runtime.outcome(), "running") << runtime.error();
    runtime.advanceTo({2026, 12, 22, 16, 0, 5});
    ASSERT_EQ(runtime.outcome(), "running") << runtime.error();
  }

  // The pictures drawn into a holder, by the second they were drawn in.
  std::map<std::string, std::vector<int>> drawnBySecond(Holder holder) const {
    std::map<std::string, std::vector<int>> found;
    for (const DrawRecord& d : runtime.draws())
      if (d.picture.holder == holder) found[secondOf(d.at)].push_back(d.picture.index);
    return found;
  }

  VirtualRuntime runtime;
  Program program{runtime};
};

TEST_F(ProgramHour, EverySecondLaysTheHandsOnce) {
  const auto patches = drawnBySecond(Holder::Image7);
  // From Activate's own tick at 14:59:50 to the last timer tick, just
  // after 16:00:04.
  ASSERT_FALSE(patches.empty());
  EXPECT_EQ(patches.begin()->first, "14:59:50");
  EXPECT_EQ(patches.rbegin()->first, "16:00:04");
  EXPECT_EQ(patches.size(), 10u + 3600u + 5u) << "a second without its tick";
  for (const auto& [second, drawn] : patches) EXPECT_EQ(drawn.size(), 1u) << second;
  for (Holder hand : {Holder::Image1, Holder::Image2, Holder::Image3}) {
    const auto balls = drawnBySecond(hand);
    EXPECT_EQ(balls.size(), patches.size()) << "holder " << int(hand);
  }
}

TEST_F(ProgramHour, StrokesAndChimesSoundOnTheirSeconds) {
  std::vector<std::pair<std::string, int>> heard;
  for (const PlayRecord& p : runtime.plays())
    heard.emplace_back(secondOf(p.at), VirtualRuntime::fakeSoundNumber(p.image));
  const std::vector<std::pair<std::string, int>> expected = {
      {"15:00:00", 101}, {"15:00:01", 101}, {"15:00:02", 101},
      {"15:15:00", 103}, {"15:30:00", 102}, {"15:45:00", 103},
      {"16:00:00", 101}, {"16:00:01", 101}, {"16:00:02", 101}, {"16:00:03", 101},
  };
  EXPECT_EQ(heard, expected);
}

TEST_F(ProgramHour, EverySoundMovesTheMouthThroughItsEightFrames) {
  const std::vector<int> sequence = {1, 2, 3, 4, 5, 6, 7, 8};
  std::map<std::string, std::vector<int>> expected;
  for (const char* second : {"15:00:00", "15:00:01", "15:00:02", "15:15:00", "15:30:00",
                             "15:45:00", "16:00:00", "16:00:01", "16:00:02", "16:00:03"})
    expected[second] = sequence;
  EXPECT_EQ(drawnBySecond(Holder::Image4), expected);
}

TEST_F(ProgramHour, TheHeadTurnsNowAndThenButNeverStartsWhileTheMouthMoves) {
  bool mouthRunning = false;
  int turns = 0;
  for (const TimerRequest& r : runtime.timerRequests()) {
    if (r.timer == TimerId::Timer2) mouthRunning = r.enabled != kFalse;
    if (r.timer != TimerId::Timer3 || r.enabled == kFalse) continue;
    ++turns;
    EXPECT_FALSE(mouthRunning) << "a turn started at " << secondOf(r.at);
  }
  // Once in thirty seconds on average: about 120 in the hour.
  EXPECT_GT(turns, 60);
  EXPECT_LT(turns, 200);
  EXPECT_FALSE(drawnBySecond(Holder::Image5).empty());
}

}  // namespace
}  // namespace velmora
