// The schedule of the clock tick: due just after each second boundary of
// the wall clock, one tick per second, following a clock that is set.
#include "platform/second_lock.h"

#include <gtest/gtest.h>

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
      {"clock set back an hour", due - 3'600'000 + 300, false, due - 3'600'000 + 1000},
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

}  // namespace
}  // namespace velmora
