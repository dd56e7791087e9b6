// Any key press ends the saver; a mouse move ends it only when the pointer
// stands away from where it stood at the latest activation.
#include "app/leaving.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "platform/virtual/virtual_runtime.h"

namespace velmora {
namespace {

// Runs the whole program on a virtual runtime with the pointer at a known place, then moves the
// pointer, presses a key or activates again and looks at whether the run has ended. Setting the
// pointer position alone delivers no event, so each test calls mouseMove to make the saver compare
// the current position with the recorded one.
constexpr CursorPoint kStart{400, 300};

class LeavingTest : public ::testing::Test {
 protected:
  // The pointer must be placed before run, because the activation during run records it as the
  // start.
  LeavingTest() {
    runtime.setCursorPosition(kStart);
    runtime.run(program.description());
  }
  // Declared before program, which is constructed from it and must be destroyed first.
  VirtualRuntime runtime;
  Program program{runtime};
};

TEST_F(LeavingTest, ActivateRecordsThePointer) {
  EXPECT_EQ(program.form1().state().startCursor, kStart);
}

TEST_F(LeavingTest, MouseMoveEndsOnlyAwayFromTheStart) {
  struct Case {
    CursorPoint at;
    bool ends;
  };
  const Case cases[] = {
      {kStart, false},
      {{kStart.x + 1, kStart.y}, true},
      {{kStart.x, kStart.y + 1}, true},
      {{kStart.x - 1, kStart.y}, true},
      {{kStart.x, kStart.y - 1}, true},
      {{kStart.x + 5, kStart.y - 5}, true},
  };
  for (const Case& c : cases) {
    // Each case needs its own runtime and program, since a run that has ended receives no further
    // events.
    VirtualRuntime fresh;
    Program saver(fresh);
    fresh.setCursorPosition(kStart);
    fresh.run(saver.description());
    fresh.setCursorPosition(c.at);
    fresh.mouseMove();
    EXPECT_EQ(fresh.ended(), c.ends) << "pointer at " << c.at.x << "," << c.at.y;
  }
}

TEST_F(LeavingTest, APointerBackAtItsStartDoesNotEnd) {
  runtime.setCursorPosition({kStart.x + 30, kStart.y});
  runtime.setCursorPosition(kStart);
  runtime.mouseMove();
  // Five seconds pass between the two moves to show that elapsed time does not matter, only
  // position.
  runtime.advance(5000);
  runtime.mouseMove();
  EXPECT_FALSE(runtime.ended());
}

TEST_F(LeavingTest, MovementIsMeasuredFromTheLatestActivation) {
  const CursorPoint moved{kStart.x + 10, kStart.y + 10};
  runtime.setCursorPosition(moved);
  runtime.activate();
  runtime.mouseMove();
  EXPECT_FALSE(runtime.ended());
  // The first start is now 10 units away on both axes from the recorded point, so returning there
  // ends the saver.
  runtime.setCursorPosition(kStart);
  runtime.mouseMove();
  EXPECT_EQ(runtime.exitStatus(), 0);
}

TEST_F(LeavingTest, AFailedPointerReadComparesAsOrigin) {
  // This works only because kStart is not (0, 0); with a start at the origin a failed read would
  // look like no movement.
  runtime.setCursorPosFails(true);
  runtime.mouseMove();
  EXPECT_EQ(runtime.exitStatus(), 0) << "(0, 0) differs from the start";
}

TEST_F(LeavingTest, EveryKeyEnds) {
  // KeyDown takes no key code: whatever was pressed arrives as the event.
  EXPECT_TRUE(runtime.keyDown());
  EXPECT_EQ(runtime.exitStatus(), 0);
  EXPECT_FALSE(runtime.keyDown()) << "nothing is delivered after the end";
}

}  // namespace
}  // namespace velmora
