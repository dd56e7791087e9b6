// When the saver window raises Activate: at its first showing, and again
// only when it is activated after a deactivation.
#include "platform/activation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(ActivationRule, ActivateComesAtTheShowingAndAfterEachDeactivation) {
  struct Case {
    const char* steps;    // s shown, a activated, d deactivated
    const char* raised;   // 1 where the step raises Activate
  };
  const Case cases[] = {
      {"s", "1"},
      {"sa", "10"},          // the showing's own activation
      {"sdada", "10101"},    // back to the window twice
      {"sdaa", "1010"},      // a second activation without a deactivation
      {"ad", "00"},          // before the showing nothing counts
      {"dsa", "010"},
  };
  for (const Case& c : cases) {
    ActivationRule rule;
    std::string raised;
    for (const char* step = c.steps; *step; ++step) {
      bool raise = false;
      if (*step == 's') raise = rule.shown();
      if (*step == 'a') raise = rule.activated();
      if (*step == 'd') rule.deactivated();
      raised += raise ? '1' : '0';
    }
    EXPECT_EQ(raised, c.raised) << c.steps;
  }
}

}  // namespace
}  // namespace velmora
