// The saver window's timers on Qt's event loop: the clock tick follows the
// wall clock's seconds; the other timers run only while enabled.
#include "platform/qt/form_timers.h"

#include <QDateTime>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/errors.h"
#include "scene/form1.h"

namespace velmora {
namespace {

// Timer1 is the one the tests expect to run straight after create(); Timer2 and Timer3 have to be
// enabled first.
const std::vector<TimerDescription> kSaverTimers = Form1::timers();

struct Tick {
  TimerId id;
  std::int64_t atMs;
};

class FormTimersTest : public ::testing::Test {
 protected:
  // Declared before timers_, so it is built first and destroyed last: the handler appends to it
  // for as long as the timers exist.
  std::vector<Tick> ticks_;
  FormTimers timers_{[this](TimerId id) {
    ticks_.push_back(Tick{id, QDateTime::currentMSecsSinceEpoch()});
  }};

  std::vector<std::int64_t> ticksOf(TimerId id) const {
    std::vector<std::int64_t> at;
    for (const Tick& t : ticks_)
      if (t.id == id) at.push_back(t.atMs);
    return at;
  }
};

TEST_F(FormTimersTest, ClockTickSamplesEachSecondOnceJustAfterItBegins) {
  timers_.create(kSaverTimers);
  QTest::qWait(3300);
  const std::vector<std::int64_t> at = ticksOf(TimerId::Timer1);
  // A wait of 3300 ms spans at least three starts of a second; asking for two leaves room for a
  // slow machine.
  ASSERT_GE(at.size(), 2u);
  for (std::size_t i = 0; i < at.size(); ++i) {
    EXPECT_LT(at[i] % 1000, 500) << "tick " << i << " came " << at[i] % 1000
                                 << " ms into its second";
    if (i > 0) {
      // Whole seconds are compared: ticks at 7010 and 8005 ms give 7 and 8. A second sampled twice
      // would give a step of 0, a skipped one a step of 2.
      EXPECT_EQ(at[i] / 1000, at[i - 1] / 1000 + 1) << "tick " << i;
    }
  }
  EXPECT_TRUE(ticksOf(TimerId::Timer2).empty()) << "Timer2 ticked while disabled";
  EXPECT_TRUE(ticksOf(TimerId::Timer3).empty()) << "Timer3 ticked while disabled";
}

TEST_F(FormTimersTest, TimersTickOnlyWhileEnabled) {
  timers_.create(kSaverTimers);
  // With the clock tick off, the total count compared at the end can grow only through a timer
  // that should be silent.
  timers_.setEnabled(TimerId::Timer1, false);
  EXPECT_FALSE(timers_.enabled(TimerId::Timer2));

  timers_.setEnabled(TimerId::Timer2, true);
  EXPECT_TRUE(timers_.enabled(TimerId::Timer2));
  QTest::qWait(550);
  EXPECT_GE(ticksOf(TimerId::Timer2).size(), 3u);

  timers_.setEnabled(TimerId::Timer2, false);
  EXPECT_FALSE(timers_.enabled(TimerId::Timer2));
  const std::size_t seen = ticks_.size();
  QTest::qWait(350);
  EXPECT_EQ(ticks_.size(), seen) << "a timer ticked after it was disabled";
}

TEST_F(FormTimersTest, EnablingARunningTimerKeepsItsSchedule) {
  timers_.create(kSaverTimers);
  timers_.setEnabled(TimerId::Timer1, false);
  timers_.setEnabled(TimerId::Timer3, true);
  // Enabled again every 50 ms: a timer that started afresh each time
  // would never reach its 100 ms.
  for (int i = 0; i < 10; ++i) {
    QTest::qWait(50);
    timers_.setEnabled(TimerId::Timer3, true);
  }
  // Ten waits of 50 ms leave room for about five periods of 100 ms, so two ticks pass even with
  // long delays.
  EXPECT_GE(ticksOf(TimerId::Timer3).size(), 2u);
}

TEST_F(FormTimersTest, TimersOfAnUnloadedWindowAreGone) {
  timers_.create(kSaverTimers);
  timers_.destroy();
  EXPECT_THROW(timers_.enabled(TimerId::Timer1), RuntimeError);
  EXPECT_THROW(timers_.setEnabled(TimerId::Timer2, true), RuntimeError);
  // Longer than one second, so a surviving clock tick would fall due at least once.
  QTest::qWait(1100);
  EXPECT_TRUE(ticks_.empty());
}

TEST(FormTimersUnload, AHandlerMayUnloadTheWindowsTimers) {
  int ticks = 0;
  // The handler captures this pointer by reference and runs from the event loop, after the
  // assignment below has filled it.
  std::unique_ptr<FormTimers> timers;
  timers = std::make_unique<FormTimers>([&](TimerId) {
    ++ticks;
    timers->destroy();
  });
  timers->create(kSaverTimers);
  timers->setEnabled(TimerId::Timer2, true);
  QTest::qWait(450);
  // Timer1 and Timer2 are both running, and whichever ticks first removes both, so the count
  // covers the two together.
  EXPECT_EQ(ticks, 1);
  EXPECT_THROW(timers->enabled(TimerId::Timer2), RuntimeError);
}

}  // namespace
}  // namespace velmora
