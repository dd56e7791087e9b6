// The chimes: the hour count, the half-hour and the quarter chimes, each
// with its switch, as the clock ticks on the virtual runtime.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace velmora::testing {
namespace {

class Chimes : public SceneTest {
 protected:
  void SetUp() override { setSwitch(Switch::headAnimation, "0"); }  // keep the head still

  std::vector<std::string> strokeTimes() const {
    std::vector<std::string> times;
    for (const auto& p : runtime.plays())
      if (VirtualRuntime::fakeSoundNumber(p.image) == 101) times.push_back(clockText(p.at));
    return times;
  }
};

struct HourCount {
  int hour;  // the hour that begins
  int strokes;
};

std::ostream& operator<<(std::ostream& out, const HourCount& c) {
  return out << "into " << c.hour << ":00";
}

class HourCounts : public Chimes, public ::testing::WithParamInterface<HourCount> {};

TEST_P(HourCounts, OneStrokeATickFromTheNewHour) {
  const auto [hour, strokes] = GetParam();
  const DateTime before = hour == 0 ? DateTime{2026, 12, 21, 23, 59, 58}
                                    : DateTime{2026, 12, 22, hour - 1, 59, 58};
  startAt(before, 300);
  runtime.advanceTo({2026, 12, 22, hour, 0, 30});
  std::vector<std::string> expected;
  for (int i = 0; i < strokes; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:00:%02d.001", hour, i);
    expected.push_back(text);
  }
  EXPECT_EQ(strokeTimes(), expected);
  EXPECT_EQ(state().chimeTarget, strokes);
  EXPECT_EQ(state().chimeCount, strokes);
  for (const auto& p : runtime.plays()) EXPECT_EQ(p.flags, kPlayFromMemoryAsync);
  // The tick of the new hour enables Timer2 at the hour change and again
  // at the first stroke.
  int enablings = 0;
  for (const auto& r : runtime.timerRequests())
    if (r.timer == TimerId::Timer2 && r.enabled == kTrue &&
        clockText(r.at) == (hour < 10 ? "0" : "") + std::to_string(hour) + ":00:00.001")
      ++enablings;
  EXPECT_EQ(enablings, 2);
}

INSTANTIATE_TEST_SUITE_P(Hours, HourCounts,
                         ::testing::Values(HourCount{0, 12}, HourCount{12, 12},
                                           HourCount{13, 1}, HourCount{23, 11},
                                           HourCount{1, 1}, HourCount{11, 11},
                                           HourCount{15, 3}));

// Switch texts: keys "1" to "3" are on only for exactly "1"; an absent key
// reads "1".
struct SwitchText {
  std::optional<std::string> text;
  bool on;
};

const SwitchText kSwitchTexts[] = {
    {std::nullopt, true}, {"1", true}, {"0", false}, {"2", false},
    {"", false}, {" 1", false}, {"01", false}, {"1 ", false},
    {"yes", false}, {"1.0", false}, {"-1", false},
};

std::string describe(const std::optional<std::string>& text) {
  return text ? "\"" + *text + "\"" : std::string("absent");
}

TEST_F(Chimes, TheHourSwitchSilencesTheStrokesButNotTheMouth) {
  for (const auto& c : kSwitchTexts) {
    Scene s;
    s.setSwitch(Switch::headAnimation, "0");
    if (c.text) s.setSwitch(Switch::hourChime, *c.text);
    s.at({2026, 12, 22, 14, 59, 59}, 500);
    s.run();
    s.runtime.advance(501);  // the tick at 15:00:00.001
    SCOPED_TRACE(describe(c.text));
    EXPECT_EQ(s.runtime.plays().size(), c.on ? 1u : 0u);
    EXPECT_EQ(s.state().chimeCount, 1);
    EXPECT_EQ(s.runtime.timerEnabled(TimerId::Timer2), kTrue);
    s.runtime.advance(100);
    int mouthDraws = 0;
    for (const auto& d : s.runtime.draws()) mouthDraws += d.picture.holder == Holder::Image4;
    EXPECT_EQ(mouthDraws, 1) << "the stroke starts the mouth either way";
  }
}

struct QuarterSwitch {
  Switch which;
  int minute;
  int resource;
};

std::ostream& operator<<(std::ostream& out, const QuarterSwitch& c) {
  return out << "key " << switchKey(c.which) << " at minute " << c.minute;
}

class HalfAndQuarterSwitches : public Chimes,
                               public ::testing::WithParamInterface<QuarterSwitch> {};

TEST_P(HalfAndQuarterSwitches, TheSwitchGuardsTheWholeChime) {
  const auto [which, minute, resource] = GetParam();
  for (const auto& c : kSwitchTexts) {
    Scene s;
    s.setSwitch(Switch::headAnimation, "0");
    if (c.text) s.setSwitch(which, *c.text);
    s.at({2026, 12, 22, 10, minute - 1, 59}, 500);
    s.run();
    const SharedBytes before = s.state().chimeSound;
    s.runtime.advance(501);
    SCOPED_TRACE("key " + std::string(switchKey(which)) + " " + describe(c.text));
    if (c.on) {
      ASSERT_EQ(s.runtime.plays().size(), 1u);
      EXPECT_EQ(VirtualRuntime::fakeSoundNumber(s.runtime.plays()[0].image), resource);
      EXPECT_EQ(s.runtime.plays()[0].flags, kPlayFromMemoryAsync);
      EXPECT_EQ(s.runtime.plays()[0].image, s.state().chimeSound);
      EXPECT_EQ(s.runtime.timerEnabled(TimerId::Timer2), kTrue);
    } else {
      EXPECT_TRUE(s.runtime.plays().empty());
      EXPECT_EQ(s.state().chimeSound, before);
      EXPECT_EQ(s.runtime.timerEnabled(TimerId::Timer2), kFalse) << "no mouth either";
      EXPECT_EQ(s.runtime.resourceLoads().size(), 1u) << "only the hour sound";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Minutes, HalfAndQuarterSwitches,
                         ::testing::Values(QuarterSwitch{Switch::halfHourChime, 30, 102},
                                           QuarterSwitch{Switch::quarterChime, 15, 103},
                                           QuarterSwitch{Switch::quarterChime, 45, 103}));

// Which sound each minute's second 0 plays, and that no other second of
// the hour plays anything.
TEST_F(Chimes, HalfAndQuarterChimesOnlyAtSecondZero) {
  startAt({2026, 12, 22, 9, 59, 59}, 900);
  runtime.advanceTo({2026, 12, 22, 11, 0, 0});
  std::vector<std::string> chimes;
  for (const auto& p : runtime.plays())
    chimes.push_back(std::to_string(VirtualRuntime::fakeSoundNumber(p.image)) +
                     "@" + clockText(p.at));
  std::vector<std::string> expected;
  for (int i = 0; i < 10; ++i)
    expected.push_back("101@10:00:0" + std::to_string(i) + ".001");
  for (const char* chime : {"103@10:15:00.001", "102@10:30:00.001", "103@10:45:00.001"})
    expected.push_back(chime);
  EXPECT_EQ(chimes, expected);
}

TEST_F(Chimes, EachHalfHourChimeLoadsItsSoundAfresh) {
  startAt({2026, 12, 22, 10, 29, 59}, 500);
  runtime.advance(501);
  const SharedBytes first = state().chimeSound;
  // The clock is set back half a second: a second tick samples 10:30:00.
  runtime.setLocalTime({2026, 12, 22, 10, 30, 0}, 0);
  runtime.advance(1);
  EXPECT_EQ(soundsPlayed(), (std::vector<int>{102, 102}));
  ASSERT_EQ(runtime.resourceLoads().size(), 3u);
  EXPECT_NE(state().chimeSound.get(), first.get());
}

// A half-hour sound that is still playing keeps its image while the
// quarter chime replaces chimeSound.
TEST_F(Chimes, AReplacedChimeImageLivesWhileThePlayerHoldsIt) {
  startAt({2026, 12, 22, 10, 29, 59}, 500);
  runtime.advance(501);
  std::weak_ptr<const std::vector<std::uint8_t>> halfHour = state().chimeSound;
  runtime.clearRecords();
  EXPECT_FALSE(halfHour.expired()) << "the player holds the sounding image";
  runtime.setLocalTime({2026, 12, 22, 10, 44, 59}, 990);
  runtime.advance(20);
  EXPECT_EQ(VirtualRuntime::fakeSoundNumber(state().chimeSound), 103);
  runtime.clearRecords();
  EXPECT_TRUE(halfHour.expired()) << "released once the player let go";
}

struct Jump {
  const char* name;
  DateTime first;   // sampled by one tick
  DateTime second;  // sampled by the very next tick
  int strokes;
  int halfHours;
};

std::ostream& operator<<(std::ostream& out, const Jump& j) { return out << j.name; }

class ClockJumps : public Chimes, public ::testing::WithParamInterface<Jump> {};

TEST_P(ClockJumps, OnlyTheTicksSampledCount) {
  const Jump& j = GetParam();
  startAt(j.first, 500);
  runtime.setLocalTime(j.second, 0);  // the next tick comes 1 ms later
  runtime.advance(60'000);
  EXPECT_EQ(playsOf(101), j.strokes);
  EXPECT_EQ(playsOf(102), j.halfHours);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, ClockJumps,
    ::testing::Values(
        Jump{"29:59 to 30:01 misses the half hour", {2026, 12, 22, 10, 29, 59},
             {2026, 12, 22, 10, 30, 1}, 0, 0},
        Jump{"29:59 to 30:00 sounds it", {2026, 12, 22, 10, 29, 59},
             {2026, 12, 22, 10, 30, 0}, 0, 1},
        Jump{"58 to 0 misses the count", {2026, 12, 22, 10, 58, 30},
             {2026, 12, 22, 11, 0, 0}, 0, 0},
        Jump{"59 to 1 misses the count", {2026, 12, 22, 10, 59, 30},
             {2026, 12, 22, 11, 1, 0}, 0, 0},
        Jump{"59 to 0 counts", {2026, 12, 22, 10, 59, 30},
             {2026, 12, 22, 11, 0, 0}, 11, 0}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(Chimes, StartedDuringMinuteZeroTheHourIsNotCounted) {
  startAt({2026, 12, 22, 11, 0, 30});
  runtime.advanceTo({2026, 12, 22, 11, 10, 0});
  EXPECT_EQ(playsOf(101), 0);
}

TEST_F(Chimes, StartedDuringMinute59TheHourIsCounted) {
  startAt({2026, 12, 22, 10, 59, 30});
  runtime.advanceTo({2026, 12, 22, 11, 10, 0});
  EXPECT_EQ(playsOf(101), 11);
}

// Activate's tick runs before the hour sound is loaded; with prevMinute and
// chimeTarget still 0 it cannot strike, even at the start of an hour.
TEST_F(Chimes, TheFirstActivateCannotStrike) {
  for (int ms : {0, 1, 999}) {
    Scene s;
    s.at({2026, 12, 22, 12, 0, 0}, ms);
    s.run();
    EXPECT_TRUE(s.runtime.plays().empty());
    EXPECT_EQ(s.state().chimeTarget, 0);
    EXPECT_EQ(s.runtime.timerEnabled(TimerId::Timer2), kFalse);
    s.runtime.advance(20'000);
    EXPECT_TRUE(s.runtime.plays().empty()) << ms;
  }
}

// An activation in the middle of a count runs one more tick: its stroke
// comes early, and the count still ends at its target.
TEST_F(Chimes, AnActivationDuringTheCountStrikesEarly) {
  startAt({2026, 12, 22, 2, 59, 59}, 500);
  runtime.advance(1000);            // the first stroke at 03:00:00.001
  ASSERT_TRUE(runtime.activate());  // the second at 03:00:00.500
  runtime.advance(10'000);
  EXPECT_EQ(strokeTimes(), (std::vector<std::string>{"03:00:00.001",
                                                     "03:00:00.500",
                                                     "03:00:01.001"}));
}

// A stroke that comes while the mouth is half open (here through an
// activation in the middle of the count) starts it again from its first
// frame, whether the stroke is heard or not.
TEST_F(Chimes, EveryStrokeRestartsTheMouthHeardOrNot) {
  for (const char* hourSwitch : {"1", "0"}) {
    SCOPED_TRACE(std::string("hour switch ") + hourSwitch);
    Scene s;
    s.setSwitch(Switch::headAnimation, "0").setSwitch(Switch::hourChime, hourSwitch);
    s.at({2026, 12, 22, 14, 59, 59}, 500).run();
    s.runtime.advance(501 + 400);  // the stroke at 15:00:00.001, frames 1 to 4
    ASSERT_EQ(s.state().mouthFrame, 4);
    s.runtime.clearRecords();
    ASSERT_TRUE(s.runtime.activate());  // the second stroke, at 15:00:00.901
    EXPECT_EQ(s.state().chimeCount, 2);
    EXPECT_EQ(s.state().mouthFrame, 0);
    s.runtime.advance(100);
    std::vector<int> frames;
    for (const auto& d : s.runtime.draws())
      if (d.picture.holder == Holder::Image4) frames.push_back(d.picture.index);
    EXPECT_EQ(frames, std::vector<int>{1});
  }
}

}  // namespace
}  // namespace velmora::testing
