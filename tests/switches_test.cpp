// Keys "1" to "4" are on only for exactly "1"; key "5" is off only for
// exactly "0"; an absent key reads as "1".
#include "settings/switches.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmora {
namespace {

// One stored text with the answer expected from each of the two kinds of test. For " 1" they
// disagree: it is not exactly "1", so keys "1" to "4" are off, and not exactly "0", so key "5" is
// on.
struct Case {
  std::optional<std::string> stored;  // nullopt: the key is absent
  bool onOnlyForOneIsOn;
  bool offOnlyForZeroIsOn;
};

const Case kCases[] = {
    {std::nullopt, true, true}, {"1", true, true},   {"0", false, false},
    {"2", false, true},         {"", false, true},   {" 1", false, true},
    {"01", false, true},        {"yes", false, true}, {"1.0", false, true},
    {"0 ", false, true},
};

TEST(SwitchesTest, EachReaderAppliesItsOwnTest) {
  for (const Case& c : kCases) {
    // An absent key is replaced by the default before the switch is judged, so switchIsOn itself
    // gets a text in every case.
    const std::string text = c.stored.value_or(std::string(kSwitchDefault));
    for (const SwitchDescription& s : kSwitches)
      EXPECT_EQ(switchIsOn(s.which, text), s.test == SwitchTest::onOnlyForOne
                                               ? c.onOnlyForOneIsOn
                                               : c.offOnlyForZeroIsOn)
          << "key " << s.key << " text '" << text << "'";
  }
}

// Compares two conditions for each switch, so it fails both if the mouth loses its special test
// and if another switch gains it.
TEST(SwitchesTest, OnlyTheMouthIsOffOnlyForZero) {
  for (const SwitchDescription& s : kSwitches)
    EXPECT_EQ(s.test == SwitchTest::offOnlyForZero, s.which == Switch::mouthAnimation)
        << "key " << s.key;
}

TEST(SwitchesTest, KeysAreTheDigitsOneToFive) {
  EXPECT_EQ(switchKey(Switch::hourChime), "1");
  EXPECT_EQ(switchKey(Switch::halfHourChime), "2");
  EXPECT_EQ(switchKey(Switch::quarterChime), "3");
  EXPECT_EQ(switchKey(Switch::headAnimation), "4");
  EXPECT_EQ(switchKey(Switch::mouthAnimation), "5");
}

}  // namespace
}  // namespace velmora
