// The schedule of the clock tick: due just after each second boundary of
// the wall clock, one tick per second, following a clock that is set.
#include "platform/second_lock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr std::int64_t kOffset = SecondLock::kOffsetMs;
constexpr std::int64_t kSecond = 1'800'000'000'000;  // a whole second of 2027

TEST(SecondLock, NextDueIsTheFirstAfterNow) {
  struct Case {
    std::int64_t now;
    std::int64_t due;
  };
  const Case cases[] = {
      {kSecond, kSecond + kOffset},                          // on the boundary
      {kSecond + kOffset - 1, kSecond + kOffset},            // just before the due time
      {kSecond + kOffset, kSecond + 1000 + kOffset},         // on the due time: the next one
      {kSecond + 500, kSecond + 1000 + kOffset},             // mid-second
      {kSecond + 999, kSecond + 1000 + kOffset},             // just before the next boundary
      {kSecond - 1, kSecond + kOffset},                      // just before this boundary
      {-1500, -1000 + kOffset},                              // before the epoch
      {0, kOffset},
  };
  for (const Case& c : cases) EXPECT_EQ(SecondLock::nextDue(c.now), c.due) << "now " << c.now;
}

TEST(SecondLock, FiringTicksOnlyOnceItIsDue) {
  const std::int64_t due = kSecond + kOffset;
  struct Case {
    const char* what;
    std::int64_t now;
    bool tick;
    std::int64_t next;
  };
  const Case cases[] = {
      {"on time", due, true, due + 1000},
      {"late", due + 400, true, due + 1000},
      {"late by almost a second", due + 997, true, due + 1000},
      {"a moment early", due - 1, false, due},
      {"before the boundary", due - kOffset - 3, false, due},
      // Ticks stay one a second: a timer late past the next boundary
      // ticks once and aims at the boundary after it.
      {"late past the next boundary", due + 1000, true, due + 2000},
      {"clock set back an hour", due - 3'600'000 + 300, true, due - 3'600'000 + 1000},
      {"clock set back to the second before", due - kOffset - 1001, true, due - 1000},
      {"clock set back within the last second", due - kOffset - 1000, false, due},
      {"clock set ahead a day", due + 86'400'000 + 10, true, due + 86'400'000 + 1000},
  };
  for (const Case& c : cases) {
    const SecondLock::Step step = SecondLock::fired(c.now, due);
    EXPECT_EQ(step.tick, c.tick) << c.what;
    EXPECT_EQ(step.dueMs, c.next) << c.what;
  }
}

TEST(SecondLock, AnHourOfTicksSamplesEverySecondOnce) {
  // Each firing comes a varying few milliseconds late, as a loaded system
  // delivers it; every second is still sampled exactly once.
  std::int64_t due = SecondLock::nextDue(kSecond + 123);
  std::int64_t lastSampled = kSecond / 1000;
  for (int i = 0; i < 3600; ++i) {
    const std::int64_t now = due + (i * 37) % 900;
    const SecondLock::Step step = SecondLock::fired(now, due);
    ASSERT_TRUE(step.tick);
    ASSERT_EQ(now / 1000, lastSampled + 1) << "tick " << i;
    lastSampled = now / 1000;
    due = step.dueMs;
  }
}

// The timer runs on the monotonic clock; the wall clock is that plus an
// offset the user may change. Each firing arms the timer for the due time
// it is told, as the Qt timers do; the ticks' samples are recorded.
class TimerOverAWallClock {
 public:
  explicit TimerOverAWallClock(std::int64_t wallAtStart) : offset_(wallAtStart) {
    due_ = SecondLock::nextDue(wall());
    fireAt_ = monotonic_ + (due_ - wall());
  }

  void setWallClockBack(std::int64_t ms) { offset_ -= ms; }

  // Runs the timer until the monotonic clock has gone on by ms.
  void runFor(std::int64_t ms) {
    const std::int64_t end = monotonic_ + ms;
    while (fireAt_ <= end) {
      monotonic_ = fireAt_;
      const SecondLock::Step step = SecondLock::fired(wall(), due_);
      if (step.tick) sampled_.push_back(wall() / 1000);
      due_ = step.dueMs;
      fireAt_ = monotonic_ + (due_ - wall());
    }
    monotonic_ = end;
  }

  const std::vector<std::int64_t>& sampledSeconds() const { return sampled_; }

 private:
  std::int64_t wall() const { return monotonic_ + offset_; }

  std::int64_t monotonic_ = 0;
  std::int64_t offset_;
  std::int64_t due_ = 0;
  std::int64_t fireAt_ = 0;
  std::vector<std::int64_t> sampled_;
};

TEST(SecondLock, AClockSetBackJustBeforeTheHourStillSamplesItsLastSecond) {
  // kSecond is a whole hour too. The saver runs from 40.5 s past it; at
  // 43.5 s past, the clock is set back to 1.5, 2 or 2.5 s before it.
  const std::int64_t hour = kSecond;
  for (std::int64_t back : {45'000, 45'500, 46'000}) {
    TimerOverAWallClock timer(hour + 40'500);
    timer.runFor(3'000);  // ticks 41, 42 and 43 s past the hour
    timer.setWallClockBack(back);
    timer.runFor(4'000);
    const auto& seconds = timer.sampledSeconds();
    // The hour change needs a tick in the minute before the hour and the
    // very next one in the hour's first minute.
    bool hourSeen = false;
    for (std::size_t i = 1; i < seconds.size(); ++i)
      hourSeen = hourSeen || (seconds[i - 1] == hour / 1000 - 1 && seconds[i] == hour / 1000);
    std::string list;
    for (std::int64_t s : seconds) list += std::to_string(s - hour / 1000) + " ";
    EXPECT_TRUE(hourSeen) << "set back " << back << " ms; seconds after the hour sampled: " << list;
  }
}

}  // namespace
}  // namespace velmora
