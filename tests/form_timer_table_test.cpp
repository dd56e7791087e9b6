// The saver window's timers as every runtime keeps them: the clock tick
// once in every second of the wall clock, however late its wake-up comes
// in that second; the animation timers every 100 ms while enabled, at
// their own pace; the rules of enabling. The expected moments are worked
// out by hand from the timers' periods and the 2 ms the tick waits after
// a boundary.
#include "platform/form_timer_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/errors.h"

namespace velmora {
namespace {

constexpr std::int64_t kSecond = 1'800'000'000'000;  // a whole second of 2027

const std::vector<TimerDescription> kTimers = {
    {TimerId::Timer1, 1000, TimerStart::enabled, TimerPace::lockedToSecond},
    {TimerId::Timer2, 100, TimerStart::disabled, TimerPace::everyInterval},
};

// The monotonic count starts at 0 with the wall clock half into a second.
TimerInstant at(std::int64_t monotonicMs) { return {monotonicMs, kSecond + 500 + monotonicMs}; }

TEST(FormTimerTable, TheClockTickWakesJustAfterEachBoundaryAndTicksOnceASecond) {
  FormTimerTable table;
  table.create(kTimers, at(0));
  EXPECT_EQ(table.wakeUpAt(TimerId::Timer1), 502);
  struct Step {
    const char* what;
    std::int64_t wokenAt;  // monotonic
    bool tick;
    std::int64_t nextWakeUp;
  };
  const Step steps[] = {
      {"on time", 502, true, 1502},
      {"a moment early, still in the second it read", 1500, false, 1502},
      {"on time again", 1502, true, 2502},
      {"late, most of the way through its second", 3400, true, 3502},
      {"on time after the late one: no second skipped", 3502, true, 4502},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(table.wokeUp(TimerId::Timer1, at(s.wokenAt)), s.tick) << s.what;
    EXPECT_EQ(table.wakeUpAt(TimerId::Timer1), s.nextWakeUp) << s.what;
  }
}

TEST(FormTimerTable, TheClockTickFollowsAWallClockThatIsSet) {
  FormTimerTable table;
  table.create(kTimers, at(0));
  // Set back an hour between two ticks: the next wake-up, aimed by the old
  // clock, ticks at once and aims by the new one.
  const TimerInstant setBack{700, kSecond + 1200 - 3'600'000};
  EXPECT_TRUE(table.wokeUp(TimerId::Timer1, setBack));
  EXPECT_EQ(table.wakeUpAt(TimerId::Timer1), 700 + 802);
  // Told of a jump ahead to just before a boundary, it aims at that one.
  table.wallClockSet(TimerInstant{800, kSecond + 7990});
  EXPECT_EQ(table.wakeUpAt(TimerId::Timer1), 800 + 12);
}

TEST(FormTimerTable, AnAnimationTimerKeepsItsPaceWhileEnabled) {
  FormTimerTable table;
  table.create(kTimers, at(0));
  EXPECT_EQ(table.wakeUpAt(TimerId::Timer2), std::nullopt) << "disabled at creation";
  table.setEnabled(TimerId::Timer2, true, at(40));
  EXPECT_EQ(table.wakeUpAt(TimerId::Timer2), 140);
  struct Step {
    const char* what;
    std::int64_t wokenAt;
    bool tick;
    std::int64_t nextWakeUp;
  };
  const Step steps[] = {
      {"early", 139, false, 140},
      {"on time", 140, true, 240},
      {"a little late: the next keeps the pace", 270, true, 340},
      {"more than an interval late: from now on", 480, true, 580},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(table.wokeUp(TimerId::Timer2, at(s.wokenAt)), s.tick) << s.what;
    EXPECT_EQ(table.wakeUpAt(TimerId::Timer2), s.nextWakeUp) << s.what;
  }
}

TEST(FormTimerTable, EnablingKeepsTheScheduleAndDisablingEndsIt) {
  FormTimerTable table;
  table.create(kTimers, at(0));
  table.setEnabled(TimerId::Timer2, true, at(0));
  table.setEnabled(TimerId::Timer2, true, at(60));
  EXPECT_EQ(table.wakeUpAt(TimerId::Timer2), 100) << "enabled again while enabled";
  table.setEnabled(TimerId::Timer2, false, at(70));
  EXPECT_FALSE(table.enabled(TimerId::Timer2));
  EXPECT_EQ(table.wakeUpAt(TimerId::Timer2), std::nullopt);
  EXPECT_FALSE(table.wokeUp(TimerId::Timer2, at(100))) << "a disabled timer raises nothing";
  table.setEnabled(TimerId::Timer2, true, at(80));
  EXPECT_EQ(table.wakeUpAt(TimerId::Timer2), 180) << "enabled afresh";
}

TEST(FormTimerTable, TimersDueTogetherWakeInTheirOrderOfCreation) {
  FormTimerTable table;
  table.create({{TimerId::Timer3, 100, TimerStart::enabled, TimerPace::everyInterval},
                {TimerId::Timer2, 100, TimerStart::enabled, TimerPace::everyInterval}},
               at(0));
  const auto first = table.firstDue(1000);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->id, TimerId::Timer3);
  EXPECT_EQ(first->atMonotonicMs, 100);
  EXPECT_FALSE(table.firstDue(99)) << "none due so soon";
}

TEST(FormTimerTable, ATimerTheWindowDoesNotHaveIsAnError) {
  FormTimerTable table;
  table.create(kTimers, at(0));
  EXPECT_THROW(table.enabled(TimerId::Timer3), RuntimeError);
  EXPECT_THROW(table.setEnabled(TimerId::Timer3, true, at(0)), RuntimeError);
  table.destroy();
  EXPECT_THROW(table.enabled(TimerId::Timer1), RuntimeError) << "the window was unloaded";
  EXPECT_FALSE(table.wokeUp(TimerId::Timer1, at(502)));
}

}  // namespace
}  // namespace velmora
