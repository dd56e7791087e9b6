// Keys "1" to "4" are on only for exactly "1"; key "5" is off only for
// exactly "0"; an absent key reads as "1".
#include "settings/switches.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmora {
namespace {

struct Case {
  std::optional<std::string> stored;  // nullopt: the key is absent
  bool firstFourOn;
  bool mouthOn;
};

const Case kCases[] = {
    {std::nullopt, true, true}, {"1", true, true},   {"0", false, false},
    {"2", false, true},         {"", false, true},   {" 1", false, true},
    {"01", false, true},        {"yes", false, true}, {"1.0", false, true},
    {"0 ", false, true},
};

const Switch kFirstFour[] = {Switch::hourChime, Switch::halfHourChime,
                             Switch::quarterChime, Switch::headAnimation};

TEST(SwitchesTest, EachReaderAppliesItsOwnTest) {
  for (const Case& c : kCases) {
    const std::string text = c.stored.value_or(std::string(kSwitchDefault));
    for (Switch which : kFirstFour)
      EXPECT_EQ(switchIsOn(which, text), c.firstFourOn)
          << "key " << switchKey(which) << " text '" << text << "'";
    EXPECT_EQ(switchIsOn(Switch::mouthAnimation, text), c.mouthOn)
        << "key 5 text '" << text << "'";
  }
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
