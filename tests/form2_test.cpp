// The options dialog's handlers on the virtual runtime: what Load shows
// for each stored text, what Ok writes, and that Cancel and Author write
// nothing.
#include "settings/form2.h"
#include "settings/options_layout.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/errors.h"
#include "platform/virtual/virtual_runtime.h"

namespace velmora {
namespace {

// Each text is stored under every key, yet boxes may differ: one text can leave a switch that
// needs "1" off and the mouth, which only "0" turns off, on. Hence two expected values per row.
struct LoadCase {
  std::optional<std::string> stored;  // nullopt: absent
  std::int16_t onOnlyForOne;          // the boxes of switches on only for "1"
  std::int16_t offOnlyForZero;        // the mouth's box
};

// The table's order matters here, because the load test compares this list with the reads the
// runtime recorded.
std::vector<std::string> allKeys() {
  std::vector<std::string> keys;
  for (const SwitchDescription& s : kSwitches) keys.emplace_back(s.key);
  return keys;
}

// Halves round to the even neighbour, so "1.5" and "2.5" both show 2 while "0.5" shows 0. "2.6"
// rounds to 3, which no box can show, so it falls back to the switch's own test: not "1" gives 0,
// not "0" gives 1.
const LoadCase kLoadCases[] = {
    {std::nullopt, 1, 1}, {"1", 1, 1}, {"0", 0, 0}, {"2", 2, 2},
    // Texts that convert to a state show it.
    {" 1", 1, 1}, {"01", 1, 1}, {"+1", 1, 1}, {"1.0", 1, 1}, {"2 ", 2, 2}, {"1.5", 2, 2},
    {"2.5", 2, 2}, {"0.5", 0, 0}, {"-0.4", 0, 0}, {"\t0\t", 0, 0}, {"1e0", 1, 1},
    // No number, or not a state: shown as the saver reads the switch.
    {"abc", 0, 1}, {"", 0, 1}, {"99999", 0, 1}, {"-1", 0, 1}, {"3", 0, 1}, {"2.6", 0, 1},
    {"1,0", 0, 1}, {"inf", 0, 1}, {"0x1", 0, 1}, {".", 0, 1}, {"1 1", 0, 1},
};

TEST(Form2Test, LoadShowsEachStoredText) {
  for (const LoadCase& c : kLoadCases) {
    SCOPED_TRACE("stored '" + c.stored.value_or("<absent>") + "'");
    VirtualRuntime runtime;
    runtime.setDialog(options_layout::dialogDescription());
    // The absent case stores nothing, so it exercises Load's default, which checks every box.
    for (const std::string& key : allKeys())
      if (c.stored) runtime.setSetting(kSettingsApplication, kSettingsSection, key, *c.stored);
    Form2 form2(runtime);
    form2.Load();
    for (const SwitchDescription& s : kSwitches)
      EXPECT_EQ(runtime.checkValue(checkBoxOf(s.which)),
                s.test == SwitchTest::onOnlyForOne ? c.onOnlyForOne : c.offOnlyForZero)
          << "key " << s.key;
    // Exactly one read per key, in table order; a repeated or skipped read fails.
    EXPECT_EQ(runtime.settingReads(), allKeys());
  }
}

TEST(Form2Test, OkWritesEverySwitchInOrderThenEnds) {
  VirtualRuntime runtime;
  runtime.setDialog(options_layout::dialogDescription());
  Form2 form2(runtime);
  // Boxes 1, 2 and 3 hold 1, 2 and 0, so neighbouring boxes differ and a swapped write shows up.
  auto valueOfBox = [](int box) { return std::int16_t(box % 3); };  // every state
  for (int box = 1; box <= kSwitchCount; ++box) runtime.setCheckValue(box, valueOfBox(box));
  // Ok leaves by throwing, so the writes checked below must all have happened before the throw.
  EXPECT_THROW(form2.Command1Click(), ProgramEnded);

  const auto& writes = runtime.settingWrites();
  ASSERT_EQ(writes.size(), std::size(kSwitches));
  // Boxes count from 1 and writes from 0, so write i carries box i + 1.
  for (int i = 0; i < kSwitchCount; ++i) {
    EXPECT_EQ(writes[i].application, "velmora");
    EXPECT_EQ(writes[i].section, "settings");
    EXPECT_EQ(writes[i].key, kSwitches[i].key);
    EXPECT_EQ(writes[i].value, std::to_string(valueOfBox(i + 1)));
  }
}

TEST(Form2Test, CancelAndAuthorWriteNothing) {
  VirtualRuntime runtime;
  runtime.setDialog(options_layout::dialogDescription());
  Form2 form2(runtime);
  form2.Load();
  // Author comes before Cancel because Cancel throws to end the program.
  form2.Command3Click();
  EXPECT_THROW(form2.Command2Click(), ProgramEnded);
  EXPECT_TRUE(runtime.settingWrites().empty());
}

TEST(Form2Test, AuthorShowsThreeLinesJoinedByCrLf) {
  VirtualRuntime runtime;
  runtime.setDialog(options_layout::dialogDescription());
  Form2 form2(runtime);
  form2.Command3Click();
  ASSERT_EQ(runtime.messages().size(), 1u);
  const std::string& text = runtime.messages().front();
  EXPECT_EQ(runtime.journal().back(), "message: " + text);
  const auto first = text.find("\r\n");
  // The 2 steps over the CR and LF just found. The assertions below stop the test before a failed
  // search could reach substr.
  const auto second = text.find("\r\n", first + 2);
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(text.find("\r\n", second + 2), std::string::npos);
  EXPECT_EQ(text.substr(0, first), "The Velmora authors");
  EXPECT_NE(text.substr(first + 2, second - first - 2).find('@'), std::string::npos);
  EXPECT_EQ(text.substr(second + 2, 8), "https://");
  EXPECT_NE(text.back(), '\n');
}

}  // namespace
}  // namespace velmora
