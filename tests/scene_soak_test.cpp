// A week of the saver in virtual time, from a random moment: every chime
// that is due sounds exactly once, the head moves about once in thirty
// seconds, nothing is drawn that the asset table lacks or at a size other
// than its own, and the animations' invariants hold after every event.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>

#include "assets/asset_table.h"
#include "scene_fixture.h"

namespace velmora::testing {
namespace {

struct DayCounts {
  int strokes = 0;
  int halfHours = 0;
  int quarters = 0;
};

class SceneSoak : public SceneTest {
 protected:
  std::map<std::int64_t, DayCounts> days;  // by local day number
  int ticks = 0;
  int headStarts = 0;
  bool headWasMoving = false;
  std::vector<std::string> faults;

  void fault(const std::string& what, LocalMs at) {
    if (faults.size() < 20) faults.push_back(clockText(at) + " " + what);
  }

  void checkDraw(const DrawRecord& d, std::string_view event) {
    const SaverState& s = state();
    const float scale = s.sceneScale;
    if (!assets::findPicture(d.picture.holder, d.picture.index)) {
      fault("a picture the table lacks", d.at);
      return;
    }
    auto sized = [&](float w, float h) { return d.width == w && d.height == h; };
    switch (d.picture.holder) {
      case Holder::Imag:
        if (event != "Form1 Activate" || !sized(scale * 9600, scale * 9600)) fault("background", d.at);
        break;
      case Holder::Image7:
        if (!sized(scale * 5550, scale * 4755)) fault("dial patch", d.at);
        break;
      case Holder::Image1:
      case Holder::Image2:
      case Holder::Image3:
        if (d.width || d.picture.index != 0) fault("marker", d.at);
        break;
      case Holder::Image4:
        if (event != "Form1 Timer2 Timer" || d.picture.index < 1 ||
            !sized(scale * 3315, scale * 2235) || d.x != float(s.mouthLeft) ||
            d.y != float(s.mouthTop))
          fault("mouth frame", d.at);
        break;
      case Holder::Image5:
        if (event != "Form1 Timer3 Timer" || d.picture.index == 4 ||
            !sized(scale * 2730, scale * 2295) || d.x != float(s.headLeft) ||
            d.y != float(s.headTop))
          fault("head frame", d.at);
        break;
    }
  }

  void checkPlay(const PlayRecord& p) {
    const DateTime t = toDateTime(p.at);
    DayCounts& day = days[std::chrono::floor<std::chrono::days>(p.at).time_since_epoch().count()];
    if (p.flags != kPlayFromMemoryAsync) fault("play flags", p.at);
    switch (VirtualRuntime::fakeSoundNumber(p.image)) {
      case 101:
        ++day.strokes;
        if (t.minute != 0 || t.second >= 12) fault("stroke out of its time", p.at);
        break;
      case 102:
        ++day.halfHours;
        if (t.minute != 30 || t.second != 0) fault("half-hour out of its time", p.at);
        break;
      case 103:
        ++day.quarters;
        if ((t.minute != 15 && t.minute != 45) || t.second != 0)
          fault("quarter out of its time", p.at);
        break;
      default:
        fault("an unknown sound", p.at);
    }
  }

  void afterEvent(std::string_view event) {
    if (event == "Form1 Load") return;  // the state is laid out by Activate
    if (runtime.ended()) return;   // the outcome is checked at the end
    for (const auto& d : runtime.draws()) checkDraw(d, event);
    for (const auto& p : runtime.plays()) checkPlay(p);
    runtime.clearRecords();
    const SaverState& s = state();
    const bool mouthRunning = timerOn(TimerId::Timer2);
    const bool headMoving = timerOn(TimerId::Timer3);
    if (!mouthRunning && s.mouthFrame != 0) fault("Timer2 off, mouthFrame not 0", runtime.now());
    if (!headMoving && (s.headFrame != 4 || s.headIdle != kTrue))
      fault("head not at rest with Timer3 off", runtime.now());
    if (s.headFrame < -1 || s.headFrame > 9) fault("headFrame out of range", runtime.now());
    if (s.mouthFrame < 0 || s.mouthFrame > 8) fault("mouthFrame out of range", runtime.now());
    if (event == "Form1 Timer1 Timer") {
      ++ticks;
      if (headMoving && !headWasMoving) ++headStarts;
      if (headMoving && mouthRunning && !headWasMoving) fault("head started beside the mouth", runtime.now());
    }
    headWasMoving = headMoving;
  }
};

// A fresh seed each run, printed so that a failing week can be run again:
// VELMORA_SOAK_SEED=<seed> gives that week back.
std::uint64_t soakSeed() {
  if (const char* given = std::getenv("VELMORA_SOAK_SEED"); given && *given)
    return std::strtoull(given, nullptr, 10);
  return std::random_device{}();
}

TEST_F(SceneSoak, AWeekFromARandomMoment) {
  const std::uint64_t seed = soakSeed();
  std::printf("soak seed %llu (VELMORA_SOAK_SEED=%llu runs this week again)\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
  SCOPED_TRACE("seed " + std::to_string(seed));
  RecordProperty("seed", std::to_string(seed));
  std::mt19937_64 pick(seed);
  runtime.seedRandom(seed);
  runtime.setScreenSizePixels(1920, 1080);

  // A start anywhere in 2026, to the millisecond.
  const LocalMs first = toLocalMs({2026, 1, 1, 0, 0, 0});
  const LocalMs start = first + std::chrono::milliseconds(pick() % (365LL * 86'400'000));
  const DateTime startTime = toDateTime(start);
  SCOPED_TRACE("start " + std::to_string(startTime.month) + "-" +
               std::to_string(startTime.day) + " " + clockText(start));
  runtime.setAfterEvent([this](std::string_view e) { afterEvent(e); });
  startAt(startTime, millisecondOf(start));

  const auto startDay = std::chrono::floor<std::chrono::days>(start);
  const LocalMs end = startDay + std::chrono::days(8);  // 7 whole days after the first
  runtime.advance((end - runtime.now()).count());

  ASSERT_EQ(runtime.outcome(), "running") << runtime.error();
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
  const std::int64_t firstWholeDay = startDay.time_since_epoch().count() + 1;
  for (std::int64_t day = firstWholeDay; day < firstWholeDay + 7; ++day) {
    SCOPED_TRACE("day " + std::to_string(day - firstWholeDay + 1));
    EXPECT_EQ(days[day].strokes, 156);
    EXPECT_EQ(days[day].halfHours, 24);
    EXPECT_EQ(days[day].quarters, 48);
  }
  RecordProperty("ticks", ticks);
  RecordProperty("headStarts", headStarts);
  // Each movement keeps Timer3 running for a second, when no start can be
  // drawn: about one start in 31 ticks.
  EXPECT_GT(headStarts, ticks / 33) << ticks << " ticks";
  EXPECT_LT(headStarts, ticks / 29) << ticks << " ticks";
}

}  // namespace
}  // namespace velmora::testing
