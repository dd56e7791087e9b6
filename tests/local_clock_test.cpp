// The local time every Linux runtime reads: the zone's offset and summer time
// applied, and a zone that changes followed from the next minute on. The
// zones are POSIX TZ rules, so no zone file of the machine is read.
#include "platform/local_clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace velmora {
namespace {

constexpr std::time_t kWinterAfternoon = 1797951597;  // 2026-12-22 14:59:57 UTC
constexpr std::time_t kSummerMorning = 1782905400;    // 2026-07-01 11:30:00 UTC

// Sets TZ for one test and puts the caller's back afterwards.
class LocalClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = getenv("TZ")) saved_ = tz;
  }
  void TearDown() override {
    if (saved_) setenv("TZ", saved_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  static void zone(const char* rule) { setenv("TZ", rule, 1); }

  std::time_t now_ = kWinterAfternoon;
  // Late in its second: the second shown is the one begun, not the nearest.
  LocalClock clock_{[this] { return std::int64_t(now_) * 1000 + 999; }};

 private:
  std::optional<std::string> saved_;
};

void expectTime(const DateTime& t, int year, int month, int day, int hour, int minute,
                int second, const char* what) {
  EXPECT_EQ(t.year, year) << what;
  EXPECT_EQ(t.month, month) << what;
  EXPECT_EQ(t.day, day) << what;
  EXPECT_EQ(t.hour, hour) << what;
  EXPECT_EQ(t.minute, minute) << what;
  EXPECT_EQ(t.second, second) << what;
}

TEST_F(LocalClockTest, AppliesTheZoneAndItsSummerTime) {
  struct Case {
    const char* zone;
    std::time_t at;
    int day, hour, minute;
  };
  const Case cases[] = {
      {"UTC0", kWinterAfternoon, 22, 14, 59},
      {"XST-5:30", kWinterAfternoon, 22, 20, 29},
      {"XST11", kWinterAfternoon, 22, 3, 59},
      {"XST-10", kWinterAfternoon, 23, 0, 59},  // past midnight: the next day
      {"CET-1CEST,M3.5.0,M10.5.0/3", kWinterAfternoon, 22, 15, 59},
      {"CET-1CEST,M3.5.0,M10.5.0/3", kSummerMorning, 1, 13, 30},
  };
  for (const Case& c : cases) {
    zone(c.zone);
    now_ = c.at;
    // A clock of its own per zone: each starts with a lookup.
    LocalClock clock([this] { return std::int64_t(now_) * 1000; });
    const DateTime t = clock.now();
    const int month = c.at == kSummerMorning ? 7 : 12;
    expectTime(t, 2026, month, c.day, c.hour, c.minute, c.at == kSummerMorning ? 0 : 57, c.zone);
  }
}

TEST_F(LocalClockTest, AZoneChangedWhileRunningIsFollowedFromTheNextMinute) {
  zone("UTC0");
  expectTime(clock_.now(), 2026, 12, 22, 14, 59, 57, "before the change");
  zone("XST-1");
  now_ += 1;
  expectTime(clock_.now(), 2026, 12, 22, 14, 59, 58, "the same minute");
  now_ += 2;
  expectTime(clock_.now(), 2026, 12, 22, 16, 0, 0, "the next minute, in the new zone");
}

}  // namespace
}  // namespace velmora
