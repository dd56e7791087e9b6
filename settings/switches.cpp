/*
 * Looks up a switch's row in kSwitches for its key and test, and reads its text from the settings
 * at each call, keeping nothing in between.
 */
#include "settings/switches.h"

#include "platform/errors.h"

namespace velmora {

// Box numbers start at 1: mouthAnimation, in row 4, gives 5, and describe takes the 1 off again. A
// value without a row throws, through describe too.
int checkBoxOf(Switch which) {
  for (int i = 0; i < kSwitchCount; ++i)
    if (kSwitches[i].which == which) return i + 1;
  throw RuntimeError("no switch " + std::to_string(int(which)));
}

const SwitchDescription& describe(Switch which) { return kSwitches[checkBoxOf(which) - 1]; }

std::string_view switchKey(Switch which) { return describe(which).key; }

std::string readSwitchText(Runtime& runtime, Switch which) {
  return runtime.readSetting(kSettingsApplication, kSettingsSection,
                             switchKey(which), kSwitchDefault);
}

// The comparison is exact: "2" or " 1" turns the mouth on but every other switch off.
bool switchIsOn(Switch which, std::string_view text) {
  if (describe(which).test == SwitchTest::offOnlyForZero) return text != "0";
  return text == "1";
}

bool readSwitch(Runtime& runtime, Switch which) {
  return switchIsOn(which, readSwitchText(runtime, which));
}

std::vector<SettingArgument> switchArguments() {
  std::vector<SettingArgument> arguments;
  for (const SwitchDescription& s : kSwitches)
    arguments.push_back({s.argument, kSettingsApplication, kSettingsSection, s.key,
                         kSwitchOnText, kSwitchOffText});
  return arguments;
}

}  // namespace velmora
