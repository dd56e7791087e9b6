// Keys "1" to "4" are on only for exactly "1"; key "5" is off only for
// exactly "0"; an absent key reads as "1".
#include "settings/switches.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace velmora {
namespace {

struct Case {
  std::optional<std::string> stored;  // nullopt: the key is absent
  bool keysOneToFourOn;
  bool keyFiveOn;
};

const Case kCases[] = {
    {std::nullopt, true, true}, {"1", true, true},   {"0", false, false},
    {"2", false, true},         {"", false, true},   {" 1", false, true},
    {"01", false, true},        {"yes", false, true}, {"1.0", false, true},
    {"0 ", false, true},
};

// Each switch with its key and the rule of that key, written out here
// rather than taken from the switches' own list.
struct Reader {
  Switch which;
  std::string_view key;
  bool onOnlyForOne;  // else off only for "0"
};

const Reader kReaders[] = {
    {Switch::hourChime, "1", true},     {Switch::halfHourChime, "2", true},
    {Switch::quarterChime, "3", true},  {Switch::headAnimation, "4", true},
    {Switch::mouthAnimation, "5", false},
};

TEST(SwitchesTest, EachReaderAppliesItsOwnTest) {
  for (const Reader& r : kReaders) {
    EXPECT_EQ(switchKey(r.which), r.key);
    for (const Case& c : kCases) {
      // An absent key reads as the default every reader passes.
      const std::string text = c.stored.value_or(std::string(kSwitchDefault));
      EXPECT_EQ(switchIsOn(r.which, text), r.onOnlyForOne ? c.keysOneToFourOn : c.keyFiveOn)
          << "key " << r.key << " text " << (c.stored ? "'" + text + "'" : "absent");
    }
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
